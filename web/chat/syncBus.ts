// The window-sync bus: the browser broadcast channel that every window of the
// program posts its chat updates on.

import type { ChatUiState, ConversationDescriptor } from "./store";
import type { ChatMessage } from "./types";
import { notifyListeners } from "./listeners";

export const CHAT_SYNC_CHANNEL = "zelm-chat";

export type ChatSyncMessage =
  | { kind: "request-snapshot" }
  | { kind: "state-snapshot"; state: ChatUiState }
  | { kind: "set-active"; conversationId: string | null }
  | { kind: "set-draft"; conversationId: string; draft: string }
  | { kind: "upsert-conversation"; descriptor: ConversationDescriptor }
  | { kind: "messages-update"; conversationId: string; messages: ChatMessage[] }
  /** A message at the end of the list, new or changed (a reply streaming): the messages before it are as last posted. */
  | { kind: "message-update"; conversationId: string; message: ChatMessage };

export type ChatSyncListener = (message: ChatSyncMessage) => void;

export class ChatSyncBus {
  private channel: BroadcastChannel | null = null;
  private readonly listeners = new Set<ChatSyncListener>();

  /** Opens the channel; where the browser has none the bus stays silent. */
  start(): void {
    if (this.channel || typeof BroadcastChannel === "undefined") return;
    const channel = new BroadcastChannel(CHAT_SYNC_CHANNEL);
    channel.onmessage = (event: MessageEvent) => this.dispatch(event.data);
    this.channel = channel;
  }

  stop(): void {
    const channel = this.channel;
    this.channel = null;
    channel?.close();
  }

  post(message: ChatSyncMessage): void {
    try {
      this.channel?.postMessage(message);
    } catch {
      // A message that cannot be cloned is not worth failing the sender for.
    }
  }

  subscribe(listener: ChatSyncListener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  private dispatch(data: unknown): void {
    if (typeof data !== "object" || data === null || typeof (data as { kind?: unknown }).kind !== "string") return;
    notifyListeners(this.listeners, data as ChatSyncMessage);
  }
}

/** The bus of this window. */
export const chatSyncBus = new ChatSyncBus();
