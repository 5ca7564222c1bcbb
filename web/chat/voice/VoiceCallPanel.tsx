import { useEffect } from "react";
import { Maximize2, PhoneOff } from "lucide-react";

import type { GetToken } from "../types";
import { MuteButton } from "./MuteButton";
import { VOICE_STATUS_LABELS } from "./protocol";
import { useFailedCallClose } from "./useFailedCallClose";
import { useVoiceSession } from "./useVoiceSession";
import { VoiceOrb } from "./VoiceOrb";

export interface VoiceCallPanelProps {
  agentName: string;
  agentId: string;
  chatServiceUrl: string;
  getToken?: GetToken;
  sessionId: string | null;
  onEnd: (failed?: boolean) => void;
  onExpand?: () => void;
}

/** The call docked over the chat: a strip with its state, the transcript line and the call's buttons. */
export function VoiceCallPanel({ agentName, agentId, chatServiceUrl, getToken, sessionId, onEnd, onExpand }: VoiceCallPanelProps) {
  const voice = useVoiceSession({ chatServiceUrl, agentId, agentName, getToken, sessionId });
  const { start, stop } = voice;
  useEffect(() => {
    void start();
    return () => stop();
  }, [start, stop]);

  useFailedCallClose(voice.status === "error" || !voice.isSupported, () => {
    stop();
    onEnd(true);
  });

  const failed = voice.status === "error";
  return (
    <section
      aria-label={`Voice call with ${agentName}`}
      className="flex items-center gap-3 rounded-2xl border border-border bg-surface-elevated px-3 py-2 shadow-elevated"
    >
      <VoiceOrb
        status={voice.status}
        active={voice.active}
        size={36}
        ring={34}
        core={24}
        coreStyle={{ background: failed ? "var(--color-danger)" : "var(--theme-voice-accent)" }}
      />
      <div className="min-w-0 flex-1">
        <p className="truncate text-sm font-medium text-text-primary" aria-live="polite">
          {agentName} · {voice.error ?? VOICE_STATUS_LABELS[voice.status]}
        </p>
        {voice.transcript && <p className="truncate text-xs text-text-secondary">{voice.transcript}</p>}
      </div>
      <MuteButton compact muted={voice.muted} disabled={!voice.active} onToggle={voice.toggleMute} />
      {onExpand && (
        <button
          type="button"
          aria-label="Expand call"
          title="Expand call"
          onClick={onExpand}
          className="inline-flex h-8 w-8 items-center justify-center rounded-full text-text-secondary hover:text-text-primary"
        >
          <Maximize2 size={14} />
        </button>
      )}
      <button
        type="button"
        aria-label="End call"
        title="End call"
        onClick={() => {
          stop();
          onEnd();
        }}
        className="inline-flex h-8 w-8 items-center justify-center rounded-full bg-red-500 text-white hover:bg-red-600"
      >
        <PhoneOff size={14} />
      </button>
    </section>
  );
}
