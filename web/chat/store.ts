// The window's store of conversations: which exist, their unread counts and
// latest messages, and which one is active and which is on screen.

import { useCallback, useSyncExternalStore } from "react";

import type { ChatMessage } from "./types";
import { notifyListeners } from "./listeners";

export type ConversationKind = "agent" | "support";

export interface ConversationDescriptor {
  kind: ConversationKind;
  conversationId: string;
  agentId?: string;
  agentName?: string;
  title?: string;
  /** Time of the last assistant reply seen, ms since the epoch. */
  lastMessageAt?: number;
  unreadCount?: number;
}

export interface RosterAgent {
  agentId: string;
  agentName: string;
  avatar?: string | null;
  online: boolean;
}

export type ChatUiMode = "closed" | "bubble" | "panel";

export interface ChatUiState {
  mode: ChatUiMode;
  activeConversationId: string | null;
  /** Shown in a window that is focused and visible. */
  visibleConversationId: string | null;
  conversations: Record<string, ConversationDescriptor>;
  messageCache: Record<string, ChatMessage[]>;
  drafts: Record<string, string>;
  agents: RosterAgent[];
}

export const INITIAL_CHAT_UI_STATE: ChatUiState = Object.freeze({
  mode: "closed",
  activeConversationId: null,
  visibleConversationId: null,
  conversations: {},
  messageCache: {},
  drafts: {},
  agents: [],
}) as ChatUiState;

const AGENT_PREFIX = "agent:";

export function agentConversationId(agentId: string): string {
  return `${AGENT_PREFIX}${agentId}`;
}

export function agentIdFromConversationId(conversationId: string): string {
  return conversationId.startsWith(AGENT_PREFIX) ? conversationId.slice(AGENT_PREFIX.length) : conversationId;
}

export type ChatUiListener = (state: ChatUiState) => void;

export class ChatUiStore {
  private state: ChatUiState = INITIAL_CHAT_UI_STATE;
  private readonly listeners = new Set<ChatUiListener>();

  subscribe = (listener: ChatUiListener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  getSnapshot = (): ChatUiState => this.state;

  setState(next: ChatUiState): void {
    if (next === this.state) return;
    this.state = next;
    notifyListeners(this.listeners, next);
  }

  private update(change: Partial<ChatUiState>): void {
    this.setState({ ...this.state, ...change });
  }

  setMode(mode: ChatUiMode): void {
    if (this.state.mode !== mode) this.update({ mode });
  }

  setActiveConversation(conversationId: string | null): void {
    if (this.state.activeConversationId !== conversationId) this.update({ activeConversationId: conversationId });
  }

  setVisibleConversation(conversationId: string | null): void {
    if (this.state.visibleConversationId !== conversationId) this.update({ visibleConversationId: conversationId });
  }

  /** Stores the descriptor; counts and times it lacks keep their stored values. */
  upsertConversation(descriptor: ConversationDescriptor): void {
    const stored = this.state.conversations[descriptor.conversationId];
    const next: ConversationDescriptor = { ...descriptor };
    if (next.lastMessageAt === undefined && stored?.lastMessageAt !== undefined) next.lastMessageAt = stored.lastMessageAt;
    if (next.unreadCount === undefined && stored?.unreadCount !== undefined) next.unreadCount = stored.unreadCount;
    this.update({ conversations: { ...this.state.conversations, [descriptor.conversationId]: next } });
  }

  private patchConversation(conversationId: string, change: Partial<ConversationDescriptor>): void {
    const stored = this.state.conversations[conversationId];
    if (!stored) return;
    this.update({ conversations: { ...this.state.conversations, [conversationId]: { ...stored, ...change } } });
  }

  bumpConversationLastSeen(conversationId: string, time: number = Date.now()): void {
    this.patchConversation(conversationId, { lastMessageAt: time });
  }

  setUnread(conversationId: string, count: number): void {
    const stored = this.state.conversations[conversationId];
    if (stored && stored.unreadCount !== count) this.patchConversation(conversationId, { unreadCount: count });
  }

  markConversationRead(conversationId: string): void {
    this.setUnread(conversationId, 0);
  }

  setCachedMessages(conversationId: string, messages: ChatMessage[]): void {
    if (this.state.messageCache[conversationId] === messages) return;
    this.update({ messageCache: { ...this.state.messageCache, [conversationId]: messages } });
  }

  getCachedMessages(conversationId: string): ChatMessage[] | undefined {
    return this.state.messageCache[conversationId];
  }

  setDraft(conversationId: string, text: string): void {
    if (this.state.drafts[conversationId] === text) return;
    this.update({ drafts: { ...this.state.drafts, [conversationId]: text } });
  }

  setAgents(agents: RosterAgent[]): void {
    this.update({ agents });
  }

  reset(): void {
    this.setState(INITIAL_CHAT_UI_STATE);
  }
}

/** The store of this window. */
export const chatUiStore = new ChatUiStore();

/**
 * Reads what the selector takes from the store and re-renders when that value
 * changes. The selector must give the same value for the same state (pick
 * fields; build new objects with useMemo outside).
 */
export function useChatUiStore<T>(selector: (state: ChatUiState) => T, store: ChatUiStore = chatUiStore): T {
  const getSelected = useCallback(() => selector(store.getSnapshot()), [selector, store]);
  return useSyncExternalStore(store.subscribe, getSelected, getSelected);
}
