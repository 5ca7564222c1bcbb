// React access to the page's shared chat transports.

import { useCallback, useMemo, useRef, useSyncExternalStore } from "react";

import { coalescePerFrame } from "./frameCoalesce";
import { isStreamingDelta } from "./messageChange";
import { chatTransportKey, chatTransportRegistry, EMPTY_CHAT_SNAPSHOT } from "./registry";
import type { ChatTransport } from "./transport";
import type { ChatAttachment, ChatSession, ChatSessionSummary, ChatTransportOptions, ChatTransportSnapshot } from "./types";

export interface ChatTransportActions {
  /** Opens the transport and keeps it connected. */
  connect: () => void;
  /** Closes it until the next `connect`. */
  disconnect: () => void;
  sendMessage: (text: string, attachments?: ChatAttachment[]) => void;
  /** Sends a message marked as not sent once more. */
  resendMessage: (messageId: string) => void;
  /** Reads the history again for a message shown as not confirmed. */
  checkMessage: (messageId: string) => void;
  /** Drops a message left to the user: not sent, or not told about. */
  discardMessage: (messageId: string) => void;
  switchMode: (mode: string) => void;
  newSession: () => void;
  cancel: () => void;
  listSessions: (agentId: string, channel?: string) => Promise<ChatSessionSummary[]>;
  getSession: (sessionId: string) => Promise<ChatSession | null | undefined>;
  loadSession: (sessionId: string) => Promise<void>;
}

export type ChatTransportState = ChatTransportSnapshot & ChatTransportActions;

const noop = () => {};
const noSubscription = () => noop;
const getEmptySnapshot = () => EMPTY_CHAT_SNAPSHOT;

const IDLE_ACTIONS: ChatTransportActions = Object.freeze({
  connect: noop,
  disconnect: noop,
  sendMessage: noop,
  resendMessage: noop,
  checkMessage: noop,
  discardMessage: noop,
  switchMode: noop,
  newSession: noop,
  cancel: noop,
  listSessions: async () => [],
  getSession: async () => null,
  loadSession: async () => undefined,
});

function bindActions(transport: ChatTransport): ChatTransportActions {
  return {
    connect: () => transport.open(),
    disconnect: () => transport.close(),
    sendMessage: (text, attachments) => transport.sendMessage(text, attachments),
    resendMessage: (messageId) => transport.resendMessage(messageId),
    checkMessage: (messageId) => transport.checkMessage(messageId),
    discardMessage: (messageId) => transport.discardMessage(messageId),
    switchMode: (mode) => transport.switchMode(mode),
    newSession: () => transport.newSession(),
    cancel: () => transport.cancel(),
    listSessions: (agentId, channel) => transport.listSessions(agentId, channel),
    getSession: (sessionId) => transport.getSession(sessionId),
    loadSession: (sessionId) => transport.loadSession(sessionId),
  };
}

/**
 * The shared transport for these options (none without an agent id or a
 * service URL). Chosen again only when the key changes, so fresh option
 * objects on every render cost nothing. Mounting never connects: `connect`
 * does, and the connection outlives the component.
 */
export function useChatTransportInstance(options: ChatTransportOptions): ChatTransport | null {
  const releases = useSyncExternalStore(
    chatTransportRegistry.subscribeToReleases,
    chatTransportRegistry.getReleaseCount,
    chatTransportRegistry.getReleaseCount,
  );
  const key = options.agentId && options.chatServiceUrl ? chatTransportKey(options) : null;
  const latest = useRef(options);
  latest.current = options;
  return useMemo(
    () => (key === null ? null : chatTransportRegistry.getOrCreate(latest.current)),
    // `releases` picks up a fresh transport after the registry let go of every one.
    [key, releases],
  );
}

export function useChatTransport(options: ChatTransportOptions): ChatTransportState {
  const transport = useChatTransportInstance(options);
  // Streaming deltas render at most once a frame however fast they arrive (the
  // snapshot read then is the newest); any other change renders at once.
  const subscribe = useCallback(
    (onChange: () => void) => {
      if (!transport) return noSubscription();
      const coalesced = coalescePerFrame(onChange);
      let previous = transport.getSnapshot();
      const unsubscribe = transport.subscribe((next) => {
        const urgent = !isStreamingDelta(previous, next);
        previous = next;
        coalesced.notify(urgent);
      });
      return () => {
        unsubscribe();
        coalesced.cancel();
      };
    },
    [transport],
  );
  const getSnapshot = transport ? transport.getSnapshot : getEmptySnapshot;
  const snapshot = useSyncExternalStore(subscribe, getSnapshot, getSnapshot);
  const actions = useMemo(() => (transport ? bindActions(transport) : IDLE_ACTIONS), [transport]);

  return useMemo(() => ({ ...snapshot, ...actions }), [snapshot, actions]);
}
