import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";

import { chatTransportRegistry, EMPTY_CHAT_SNAPSHOT } from "../registry";
import { DEFAULT_CLIENT_TYPE, type ChatTransport } from "../transport";
import type { ChatMessage, GetToken } from "../types";
import { waitForSessionId } from "./waitForSession";

export interface VoiceCallOptions {
  chatServiceUrl: string;
  agentId: string;
  agentName: string;
  getToken?: GetToken;
  clientType?: string;
  onError?: (text: string) => void;
  /** The chat session to call on; the page's shared one for the agent when absent. */
  transport?: ChatTransport | null;
}

export interface LastCall {
  sessionId: string | null;
  durationMs: number;
}

export interface VoiceCall {
  callOpen: boolean;
  callConnecting: boolean;
  callSessionId: string | null;
  messages: ChatMessage[] | undefined;
  isStreaming: boolean;
  startCall: (sessionId?: string) => void;
  endCall: (failed?: boolean) => void;
  lastCall: LastCall | null;
  returnToVoice: () => void;
  dismissLastCall: () => void;
}

const noSubscription = () => () => {};
const emptySnapshot = () => EMPTY_CHAT_SNAPSHOT;

export const callFailedText = (agentName: string) => `Couldn't connect to ${agentName} to start the call.`;

/** Finds the chat session for a call (a given one, or a new one), and remembers the last call. */
export function useVoiceCall(options: VoiceCallOptions): VoiceCall {
  const latest = useRef(options);
  latest.current = options;
  const [callOpen, setCallOpen] = useState(false);
  const [callConnecting, setCallConnecting] = useState(false);
  const [call, setCall] = useState<{ transport: ChatTransport | null; sessionId: string | null; startedAt: number } | null>(null);
  const [lastCall, setLastCall] = useState<LastCall | null>(null);
  const pendingWait = useRef<(() => void) | null>(null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      pendingWait.current?.();
      pendingWait.current = null;
    };
  }, []);

  const openCall = useCallback((transport: ChatTransport | null, sessionId: string | null) => {
    setCall({ transport, sessionId, startedAt: Date.now() });
    setLastCall(null);
    setCallOpen(true);
  }, []);

  const startCall = useCallback(
    (sessionId?: string) => {
      pendingWait.current?.();
      pendingWait.current = null;
      const { transport: given, chatServiceUrl, agentId, agentName, getToken, clientType } = latest.current;
      let transport = given ?? null;
      if (!transport && chatServiceUrl) {
        try {
          transport = chatTransportRegistry.getOrCreate({
            chatServiceUrl,
            agentId,
            agentName,
            getToken,
            clientType: clientType ?? DEFAULT_CLIENT_TYPE,
          });
          transport.open();
        } catch {
          transport = null;
        }
      }
      if (!transport) {
        openCall(null, sessionId ?? null);
        return;
      }
      if (sessionId) {
        // The socket may still be connecting; the call goes on without the history then.
        transport.loadSession(sessionId).catch(() => undefined);
        openCall(transport, sessionId);
        return;
      }
      transport.newSession();
      setCallConnecting(true);
      const wait = waitForSessionId(transport);
      pendingWait.current = wait.cancel;
      const stillPending = () => pendingWait.current === wait.cancel;
      const chosen = transport;
      wait.promise.then(
        (id) => {
          if (!stillPending()) return;
          pendingWait.current = null;
          setCallConnecting(false);
          openCall(chosen, id);
        },
        () => {
          if (stillPending()) {
            pendingWait.current = null;
            setCallConnecting(false);
          }
          if (mounted.current) latest.current.onError?.(callFailedText(latest.current.agentName));
        },
      );
    },
    [openCall],
  );

  const callRef = useRef(call);
  callRef.current = call;
  const endCall = useCallback((failed?: boolean) => {
    setCallOpen(false);
    if (failed) return;
    const current = callRef.current;
    setLastCall({ sessionId: current?.sessionId ?? null, durationMs: current ? Date.now() - current.startedAt : 0 });
  }, []);

  const lastCallRef = useRef(lastCall);
  lastCallRef.current = lastCall;
  const returnToVoice = useCallback(() => startCall(lastCallRef.current?.sessionId ?? undefined), [startCall]);
  const dismissLastCall = useCallback(() => setLastCall(null), []);

  const mirrored = callOpen ? (call?.transport ?? null) : null;
  const snapshot = useSyncExternalStore(mirrored?.subscribe ?? noSubscription, mirrored?.getSnapshot ?? emptySnapshot);
  const messages = mirrored ? snapshot.messages : undefined;
  const isStreaming = !!mirrored && (snapshot.agentState === "thinking" || snapshot.messages.some((m) => m.streaming));

  return {
    callOpen,
    callConnecting,
    callSessionId: call?.sessionId ?? null,
    messages,
    isStreaming,
    startCall,
    endCall,
    lastCall,
    returnToVoice,
    dismissLastCall,
  };
}
