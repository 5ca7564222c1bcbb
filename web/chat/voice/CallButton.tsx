import { useState } from "react";
import { Phone } from "lucide-react";

import type { Agent } from "../../api";
import { getChatServiceUrl } from "../../config";
import { Avatar } from "../../ui";
import { DESKTOP_CLIENT_TYPE } from "../DesktopChatWarmup";
import { useStableGetToken } from "../../auth";
import { CallFailedNotice } from "./CallFailedNotice";
import { useVoiceCall } from "./useVoiceCall";
import { VoiceCallOverlay } from "./VoiceCallOverlay";

export interface CallButtonProps {
  agent: Agent;
  online: boolean;
}

/** The agent page's "Call": a new session, in the full-screen call. */
export function CallButton({ agent, online }: CallButtonProps) {
  const chatServiceUrl = getChatServiceUrl();
  const getToken = useStableGetToken();
  const [failure, setFailure] = useState<string | null>(null);
  const call = useVoiceCall({
    chatServiceUrl,
    agentId: agent.agentId,
    agentName: agent.name,
    getToken,
    clientType: DESKTOP_CLIENT_TYPE,
    onError: setFailure,
  });
  if (agent.voiceConfig?.enabled === false || !online) return null;
  return (
    <>
      <button
        type="button"
        title={`Call ${agent.name}`}
        disabled={call.callConnecting || call.callOpen}
        onClick={() => {
          setFailure(null);
          call.startCall();
        }}
        className="inline-flex items-center gap-1.5 rounded-lg border border-border px-2.5 py-1 text-xs font-medium text-text-secondary hover:text-[var(--theme-voice-accent)] disabled:opacity-50"
      >
        <Phone size={12} aria-hidden="true" />
        Call
      </button>
      {failure && <CallFailedNotice text={failure} onDismiss={() => setFailure(null)} />}
      <VoiceCallOverlay
        open={call.callOpen}
        onClose={call.endCall}
        agentName={agent.name}
        agentId={agent.agentId}
        chatServiceUrl={chatServiceUrl}
        getToken={getToken}
        sessionId={call.callSessionId}
        messages={call.messages}
        isStreaming={call.isStreaming}
        agentAvatar={<Avatar name={agent.name} avatarUrl={agent.avatarUrl} size="xl" />}
      />
    </>
  );
}
