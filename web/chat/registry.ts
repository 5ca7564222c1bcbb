// One chat transport per chat-service URL, agent and kind of credential for
// the whole page, so every component showing an agent shares one socket.

import { createInitialChatState } from "./reducer";
import { ChatTransport } from "./transport";
import type { ChatTransportOptions, ChatTransportSnapshot } from "./types";
import { notifyListeners } from "./listeners";

export function chatTransportKey(options: Pick<ChatTransportOptions, "chatServiceUrl" | "agentId" | "apiKey">): string {
  return `${options.chatServiceUrl}::${options.agentId}::${options.apiKey ? "key" : "user"}`;
}

/** What hooks show while they have no transport. */
export const EMPTY_CHAT_SNAPSHOT: ChatTransportSnapshot = Object.freeze(createInitialChatState("chat")) as ChatTransportSnapshot;

export class ChatTransportRegistry {
  private readonly transports = new Map<string, ChatTransport>();
  private readonly releaseListeners = new Set<() => void>();
  private releases = 0;

  /**
   * The transport for these options' key, made from them when there is none.
   * Whoever creates it decides its options for good; it is not opened here.
   */
  getOrCreate(options: ChatTransportOptions): ChatTransport {
    const key = chatTransportKey(options);
    let transport = this.transports.get(key);
    if (!transport) {
      transport = new ChatTransport(options);
      this.transports.set(key, transport);
    }
    return transport;
  }

  /** Disposes every transport: the signed-in user or the organisation changed. */
  releaseAll(): void {
    const all = [...this.transports.values()];
    this.transports.clear();
    for (const transport of all) transport.dispose();
    this.releases += 1;
    notifyListeners(this.releaseListeners, undefined);
  }

  /**
   * Counts `releaseAll` calls. Hooks read it next to their key so that a
   * component that stays mounted across a change of user or organisation
   * moves on to a fresh transport instead of holding a disposed one.
   */
  getReleaseCount = (): number => this.releases;

  subscribeToReleases = (listener: () => void): (() => void) => {
    this.releaseListeners.add(listener);
    return () => {
      this.releaseListeners.delete(listener);
    };
  };
}

/** Every chat transport of this page; dropped when the signed-in identity changes. */
export const chatTransportRegistry = new ChatTransportRegistry();
