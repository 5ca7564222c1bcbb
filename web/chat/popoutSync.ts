// Watches the transport of every agent conversation in the store: caches its
// messages, posts them on the window-sync bus and counts new replies as unread.

import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";

import { messagesChangedAtEnd } from "./messageChange";
import { chatTransportRegistry } from "./registry";
import { chatUiStore, useChatUiStore, type ChatUiState, type ConversationDescriptor } from "./store";
import { chatSyncBus, type ChatSyncMessage } from "./syncBus";
import type { ChatMessage, ChatTransportOptions, ChatTransportSnapshot } from "./types";

/** The transport options without the agent. */
export type AgentConnection = Pick<ChatTransportOptions, "chatServiceUrl" | "getToken" | "clientType" | "apiKey">;

/** What the counter remembers per conversation, across subscription renewals. */
export interface ConversationSyncMemory {
  lastIds: Map<string, string | undefined>;
  lastContents: Map<string, string | undefined>;
  /** Whether the last message was still streaming: its end is news to the announcements too. */
  lastStreaming: Map<string, boolean>;
  historyEpochs: Map<string, number>;
  /** The list last cached, to tell a change of its last message from a change of the list. */
  lastLists: Map<string, ChatMessage[]>;
  /** Long lists waiting for a task of their own to be posted on the bus: the latest of each conversation. */
  waitingPosts: Map<string, ChatMessage[]>;
}

export function createConversationSyncMemory(): ConversationSyncMemory {
  return {
    lastIds: new Map(),
    lastContents: new Map(),
    lastStreaming: new Map(),
    historyEpochs: new Map(),
    lastLists: new Map(),
    waitingPosts: new Map(),
  };
}

/**
 * Lists of up to this many messages are posted in the task that changed them;
 * a longer one waits for a task of its own: the bus clones what it posts, and
 * a session of tens of thousands of messages costs tens of milliseconds more
 * on top of reading and showing it.
 */
export const POSTED_AT_ONCE = 1_000;

/** Runs `work` in a later task, when the window is idle where it can tell. */
function whenIdle(work: () => void): void {
  if (typeof requestIdleCallback === "function") requestIdleCallback(work, { timeout: 1_000 });
  else setTimeout(work, 0);
}

/** Posts the list of one conversation that waits, in a task of its own, and leaves the others to the tasks after. */
function postWaiting(waitingPosts: Map<string, ChatMessage[]>): void {
  const [first] = waitingPosts;
  if (!first) return;
  const [conversationId, messages] = first;
  waitingPosts.delete(conversationId);
  chatSyncBus.post({ kind: "messages-update", conversationId, messages });
  if (waitingPosts.size > 0) whenIdle(() => postWaiting(waitingPosts));
}

/**
 * Posts the conversation's whole list on the bus: at once when it is short,
 * else in a later task. Until that task, later changes of the conversation
 * wait with it and it posts the latest list, so a peer never gets a change
 * before the list it applies to.
 */
function postList(conversationId: string, messages: ChatMessage[], memory: ConversationSyncMemory): void {
  const { waitingPosts } = memory;
  if (!waitingPosts.has(conversationId) && messages.length <= POSTED_AT_ONCE) {
    chatSyncBus.post({ kind: "messages-update", conversationId, messages });
    return;
  }
  if (waitingPosts.size === 0) whenIdle(() => postWaiting(waitingPosts));
  waitingPosts.set(conversationId, messages);
}

function isDocumentVisible(): boolean {
  return typeof document === "undefined" || document.visibilityState === "visible";
}

/**
 * The unread counter of the whole chat. A reply counts once, when its first
 * part arrives; the user's own messages never count, and neither does a list
 * that was replaced as a whole (a past session loaded, a new one started):
 * that is history, not a reply.
 */
export function syncConversationMessages(
  conversationId: string,
  snapshot: Pick<ChatTransportSnapshot, "messages" | "historyEpoch">,
  memory: ConversationSyncMemory,
  broadcast: boolean,
): void {
  const { messages, historyEpoch } = snapshot;
  const last: ChatMessage | undefined = messages[messages.length - 1];
  const previousId = memory.lastIds.get(conversationId);
  const knownEpoch = memory.historyEpochs.get(conversationId) ?? historyEpoch;
  memory.historyEpochs.set(conversationId, historyEpoch);
  const streaming = last?.streaming === true;
  if (
    last?.id === previousId &&
    last?.content === memory.lastContents.get(conversationId) &&
    streaming === (memory.lastStreaming.get(conversationId) ?? false)
  ) {
    return;
  }

  chatUiStore.setCachedMessages(conversationId, messages);
  if (broadcast) {
    // A delta or a new message posts only the messages it changed: cloning
    // the whole list each time would cost more the longer the conversation
    // (a third of a second in one of fifty thousand messages).
    const previousList = memory.lastLists.get(conversationId);
    const changed = previousList && !memory.waitingPosts.has(conversationId) ? messagesChangedAtEnd(previousList, messages) : null;
    if (changed) {
      for (const message of changed) chatSyncBus.post({ kind: "message-update", conversationId, message });
    } else {
      postList(conversationId, messages, memory);
    }
  }
  memory.lastLists.set(conversationId, messages);
  memory.lastIds.set(conversationId, last?.id);
  memory.lastContents.set(conversationId, last?.content);
  memory.lastStreaming.set(conversationId, streaming);

  if (historyEpoch !== knownEpoch) return;
  if (!last || last.role !== "assistant" || last.id === previousId) return;

  chatUiStore.bumpConversationLastSeen(conversationId);
  const state = chatUiStore.getSnapshot();
  if (state.visibleConversationId === conversationId && isDocumentVisible()) return;
  chatUiStore.setUnread(conversationId, (state.conversations[conversationId]?.unreadCount ?? 0) + 1);
}

function handleSyncMessage(message: ChatSyncMessage): void {
  switch (message.kind) {
    case "request-snapshot":
      chatSyncBus.post({ kind: "state-snapshot", state: chatUiStore.getSnapshot() });
      return;
    case "set-active":
      if (typeof message.conversationId === "string" || message.conversationId === null) {
        chatUiStore.setActiveConversation(message.conversationId);
      }
      return;
    case "set-draft":
      if (typeof message.conversationId === "string" && typeof message.draft === "string") {
        chatUiStore.setDraft(message.conversationId, message.draft);
      }
      return;
    case "upsert-conversation": {
      const descriptor = message.descriptor as Partial<ConversationDescriptor> | undefined;
      if (typeof descriptor?.conversationId === "string" && (descriptor.kind === "agent" || descriptor.kind === "support")) {
        chatUiStore.upsertConversation(descriptor as ConversationDescriptor);
      }
      return;
    }
    default:
      return;
  }
}

interface WatchedAgent {
  conversationId: string;
  agentId: string;
  agentName?: string;
}

/** A stable string for the set of agent conversations, so renewals follow the set and not each render. */
function watchedAgentsKey(conversations: ChatUiState["conversations"]): string {
  const list: WatchedAgent[] = Object.values(conversations)
    .filter((c) => c.kind === "agent" && !!c.agentId)
    .map((c) => ({ conversationId: c.conversationId, agentId: c.agentId as string, agentName: c.agentName }))
    .sort((a, b) => (a.conversationId < b.conversationId ? -1 : a.conversationId > b.conversationId ? 1 : 0));
  return JSON.stringify(list);
}

const selectConversations = (state: ChatUiState) => state.conversations;

export interface PopoutSyncOptions {
  broadcastToPopouts?: boolean;
  agentConnection?: AgentConnection;
}

export function usePopoutSync({ broadcastToPopouts = true, agentConnection }: PopoutSyncOptions = {}): void {
  useEffect(() => {
    if (!broadcastToPopouts) return;
    chatSyncBus.start();
    const unsubscribe = chatSyncBus.subscribe(handleSyncMessage);
    return () => {
      unsubscribe();
      chatSyncBus.stop();
    };
  }, [broadcastToPopouts]);

  const conversations = useChatUiStore(selectConversations);
  const watchedKey = useMemo(() => watchedAgentsKey(conversations), [conversations]);
  const memory = useRef<ConversationSyncMemory>(createConversationSyncMemory());
  const connection = useRef(agentConnection);
  connection.current = agentConnection;
  const releases = useSyncExternalStore(
    chatTransportRegistry.subscribeToReleases,
    chatTransportRegistry.getReleaseCount,
    chatTransportRegistry.getReleaseCount,
  );

  const chatServiceUrl = agentConnection?.chatServiceUrl;
  const apiKey = agentConnection?.apiKey;
  const clientType = agentConnection?.clientType;
  const hasConnection = agentConnection !== undefined;

  useEffect(() => {
    const base = connection.current;
    if (!hasConnection || !base) return;
    const unsubscribers: (() => void)[] = [];
    for (const agent of JSON.parse(watchedKey) as WatchedAgent[]) {
      const transport = chatTransportRegistry.getOrCreate({ ...base, agentId: agent.agentId, agentName: agent.agentName });
      const sync = (snapshot: ChatTransportSnapshot) =>
        syncConversationMessages(agent.conversationId, snapshot, memory.current, broadcastToPopouts);
      sync(transport.getSnapshot());
      unsubscribers.push(transport.subscribe(sync));
    }
    return () => {
      for (const unsubscribe of unsubscribers) unsubscribe();
    };
  }, [watchedKey, hasConnection, chatServiceUrl, apiKey, clientType, broadcastToPopouts, releases]);
}

/** The popout sync under the name the chat bridge knows it by. */
export const PopoutSync = usePopoutSync;
