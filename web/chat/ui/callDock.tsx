// Where voice calls join the agent chat view: whether a call may start, the
// panel's start action and what floats over the view's lower edge — the
// docked call, the full-screen call, the ended-call banner or a failed start.

import { useCallback, useEffect, useState, type ReactNode } from "react";

import type { Agent } from "../../api";
import { Avatar } from "../../ui";
import { DESKTOP_CLIENT_TYPE } from "../DesktopChatWarmup";
import type { GetToken } from "../types";
import { CallEndedBanner } from "../voice/CallEndedBanner";
import { CallFailedNotice } from "../voice/CallFailedNotice";
import { useVoiceCall } from "../voice/useVoiceCall";
import { VoiceCallOverlay } from "../voice/VoiceCallOverlay";
import { VoiceCallPanel } from "../voice/VoiceCallPanel";

/** A call needs the agent's runtime online, and a voice that the agent record does not turn off. */
export function canStartVoiceCall(isDaemonConnected: boolean | null, agent?: Pick<Agent, "voiceConfig"> | null): boolean {
  return isDaemonConnected === true && agent?.voiceConfig?.enabled !== false;
}

/**
 * The docked call's socket closes before the full-screen one opens on the
 * same chat session; this is the pause between the two.
 */
export const CALL_EXPAND_MS = 350;

export type CallView = "dock" | "expanding" | "overlay";

export interface ChatCallOptions {
  chatServiceUrl: string;
  agentId: string;
  agentName: string;
  agent?: Agent | null;
  getToken?: GetToken;
  sessionId: string | null;
  isDaemonConnected: boolean | null;
}

export interface ChatCall {
  /** The panel's "Start voice call", when a call can start. */
  onStartCall?: () => void;
  /** The docked call, the full-screen call or the ended-call banner, floating over the view. */
  dock: ReactNode;
}

export function useChatCall({ chatServiceUrl, agentId, agentName, agent, getToken, sessionId, isDaemonConnected }: ChatCallOptions): ChatCall {
  const [failure, setFailure] = useState<string | null>(null);
  const call = useVoiceCall({ chatServiceUrl, agentId, agentName, getToken, clientType: DESKTOP_CLIENT_TYPE, onError: setFailure });
  const [view, setView] = useState<CallView>("dock");

  useEffect(() => {
    if (view !== "expanding") return;
    const timer = setTimeout(() => setView("overlay"), CALL_EXPAND_MS);
    return () => clearTimeout(timer);
  }, [view]);

  const { startCall, endCall } = call;
  const start = useCallback(() => {
    setFailure(null);
    setView("dock");
    startCall(sessionId ?? undefined);
  }, [startCall, sessionId]);
  const closeOverlay = useCallback(
    (failed?: boolean) => {
      endCall(failed);
      setView("dock");
    },
    [endCall],
  );

  const canStart = canStartVoiceCall(isDaemonConnected, agent) && !call.callOpen && !call.callConnecting;

  let floating: ReactNode = null;
  if (call.callOpen && view === "dock") {
    floating = (
      <VoiceCallPanel
        agentName={agentName}
        agentId={agentId}
        chatServiceUrl={chatServiceUrl}
        getToken={getToken}
        sessionId={call.callSessionId}
        onEnd={endCall}
        onExpand={() => setView("expanding")}
      />
    );
  } else if (!call.callOpen && call.lastCall) {
    floating = <CallEndedBanner durationMs={call.lastCall.durationMs} onReturn={call.returnToVoice} onDismiss={call.dismissLastCall} />;
  } else if (!call.callOpen && failure) {
    floating = <CallFailedNotice text={failure} onDismiss={() => setFailure(null)} />;
  }

  const dock = (
    <>
      {floating && (
        <div className="pointer-events-none absolute inset-x-0 bottom-20 z-20 flex justify-center px-4">
          <div className="pointer-events-auto w-full max-w-xl [&>*]:w-full [&>[role=status]]:w-auto [&>[role=alert]]:w-auto flex justify-center">
            {floating}
          </div>
        </div>
      )}
      <VoiceCallOverlay
        open={call.callOpen && view === "overlay"}
        onClose={closeOverlay}
        agentName={agentName}
        agentId={agentId}
        chatServiceUrl={chatServiceUrl}
        getToken={getToken}
        sessionId={call.callSessionId}
        messages={call.messages}
        isStreaming={call.isStreaming}
        agentAvatar={<Avatar name={agentName} avatarUrl={agent?.avatarUrl} size="xl" />}
      />
    </>
  );

  return { onStartCall: canStart ? start : undefined, dock };
}
