// Announces replies that raised a conversation's unread count: a desktop
// notification while the window is hidden and the host allows it, else a toast.
import { useEffect, useMemo, useRef } from "react";

import { chatUiStore, type ChatUiState, type ConversationDescriptor } from "../store";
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

/**
 * One pass of the decision over the store. `seen` is the unread count last
 * seen per conversation: only a rise is announced, once.
 */
export function announceUnread(
  state: ChatUiState,
  seen: Map<string, number>,
  notifier: ChatNotifier,
  resolveHref?: (conversation: ConversationDescriptor) => string,
): void {
  for (const conversation of Object.values(state.conversations)) {
    const id = conversation.conversationId;
    const count = conversation.unreadCount ?? 0;
    const before = seen.get(id) ?? 0;
    seen.set(id, count);
    if (count <= before) continue;
    if ((state.mode !== "closed" && state.activeConversationId === id) || state.visibleConversationId === id) continue;

    const title = conversationTitle(conversation);
    const body = lastAssistantPreview(state.messageCache[id]);
    if (isDocumentHidden() && notifier.getPermission() === "granted") {
      // No fallback to a toast: a notification the notifier declines (switched
      // off in Settings) is meant to show nothing.
      void notifier
        .notify({ conversationId: id, title, body, href: resolveHref?.(conversation) })
        .catch(() => false);
    } else {
      toastStore.push({ id: `toast-${id}-${count}`, conversationId: id, title, body });
    }
  }
}

export function useUnreadNotifications({ notifier, resolveHref }: UnreadNotificationOptions = {}): void {
  const chosen = useMemo(() => notifier ?? new BrowserNotifier(), [notifier]);
  const seen = useRef(new Map<string, number>());
  const href = useRef(resolveHref);
  href.current = resolveHref;

  useEffect(() => {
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
      announceUnread(state, seen.current, chosen, href.current);
    };
    run(chatUiStore.getSnapshot());
    return chatUiStore.subscribe(run);
  }, [chosen]);
}
