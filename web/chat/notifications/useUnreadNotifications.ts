// Announces replies that raised a conversation's unread count: a desktop
// notification while the window is hidden and the host allows it, else a toast.
import { useEffect, useMemo, useRef } from "react";

import { chatUiStore, type ChatUiState, type ConversationDescriptor } from "../store";
import type { ChatMessage } from "../types";
import { BrowserNotifier } from "./BrowserNotifier";
import type { ChatNotifier } from "./notifier";
import { lastAssistantPreview } from "./preview";
import { toastStore } from "./toastStore";

export const SUPPORT_TITLE = "Zelm Support";

export interface UnreadNotificationOptions {
  notifier?: ChatNotifier;
  resolveHref?: (conversation: ConversationDescriptor) => string;
}

function conversationTitle(conversation: ConversationDescriptor): string {
  if (conversation.title) return conversation.title;
  return conversation.kind === "agent" ? (conversation.agentName ?? "") : SUPPORT_TITLE;
}

function isDocumentHidden(): boolean {
  return typeof document !== "undefined" && document.visibilityState === "hidden";
}

/** A reply still streaming is announced at the latest this long after it raised the count. */
export const ANNOUNCE_AFTER_MS = 1_000;

function isQuiet(state: ChatUiState, id: string): boolean {
  return (state.mode !== "closed" && state.activeConversationId === id) || state.visibleConversationId === id;
}

function replyStreaming(messages: ChatMessage[] | undefined): boolean {
  if (!messages) return false;
  for (let i = messages.length - 1; i >= 0; i--) {
    if (messages[i].role === "assistant") return messages[i].streaming === true;
  }
  return false;
}

/**
 * The decision over the store. The unread count rises with a reply's first
 * part, which holds a word or two; the announcement waits until the reply is
 * final or has streamed for a second, whichever comes first, so that it
 * carries the reply's opening. Only a rise is announced, once.
 */
export class UnreadAnnouncer {
  private readonly waiting = new Map<string, { count: number; timer: ReturnType<typeof setTimeout> }>();

  /** `seen` holds the unread count last seen per conversation. */
  constructor(
    private readonly notifier: ChatNotifier,
    private readonly getState: () => ChatUiState,
    private readonly resolveHref?: () => ((conversation: ConversationDescriptor) => string) | undefined,
    private readonly seen = new Map<string, number>(),
  ) {}

  update(state: ChatUiState): void {
    for (const conversation of Object.values(state.conversations)) {
      const id = conversation.conversationId;
      const count = conversation.unreadCount ?? 0;
      const before = this.seen.get(id) ?? 0;
      this.seen.set(id, count);
      if (count <= before) continue;
      if (isQuiet(state, id)) {
        this.forget(id);
        continue;
      }
      const waiting = this.waiting.get(id);
      if (waiting) waiting.count = count;
      else this.waiting.set(id, { count, timer: setTimeout(() => this.announce(id, this.getState()), ANNOUNCE_AFTER_MS) });
    }
    for (const id of [...this.waiting.keys()]) {
      if (!replyStreaming(state.messageCache[id])) this.announce(id, state);
    }
  }

  dispose(): void {
    for (const id of [...this.waiting.keys()]) this.forget(id);
  }

  private forget(id: string): void {
    const waiting = this.waiting.get(id);
    if (!waiting) return;
    clearTimeout(waiting.timer);
    this.waiting.delete(id);
  }

  private announce(id: string, state: ChatUiState): void {
    const waiting = this.waiting.get(id);
    if (!waiting) return;
    this.forget(id);
    const conversation = state.conversations[id];
    // Read in the meantime: nothing left to announce.
    if (!conversation || isQuiet(state, id)) return;

    const title = conversationTitle(conversation);
    const body = lastAssistantPreview(state.messageCache[id]);
    if (isDocumentHidden() && this.notifier.getPermission() === "granted") {
      // No fallback to a toast: a notification the notifier declines (switched
      // off in Settings) is meant to show nothing.
      void this.notifier
        .notify({ conversationId: id, title, body, href: this.resolveHref?.()?.(conversation) })
        .catch(() => false);
    } else {
      toastStore.push({ id: `toast-${id}-${waiting.count}`, conversationId: id, title, body });
    }
  }
}

export function useUnreadNotifications({ notifier, resolveHref }: UnreadNotificationOptions = {}): void {
  const chosen = useMemo(() => notifier ?? new BrowserNotifier(), [notifier]);
  const href = useRef(resolveHref);
  href.current = resolveHref;
  // The counts seen outlive a change of notifier, so a rise is never announced twice.
  const seen = useRef(new Map<string, number>());

  useEffect(() => {
    const current = new UnreadAnnouncer(chosen, () => chatUiStore.getSnapshot(), () => href.current, seen.current);
    let last: ChatUiState | null = null;
    const run = (state: ChatUiState) => {
      // Drafts and the roster cannot raise a count.
      if (
        last &&
        last.conversations === state.conversations &&
        last.messageCache === state.messageCache &&
        last.mode === state.mode &&
        last.activeConversationId === state.activeConversationId &&
        last.visibleConversationId === state.visibleConversationId
      ) {
        return;
      }
      last = state;
      current.update(state);
    };
    run(chatUiStore.getSnapshot());
    const unsubscribe = chatUiStore.subscribe(run);
    return () => {
      unsubscribe();
      current.dispose();
    };
  }, [chosen]);
}
