import { useEffect, useRef, useState, type ReactNode } from "react";
import { MessageSquareText, PhoneOff, X } from "lucide-react";

import { cn } from "../../ui";
import type { ChatMessage, GetToken } from "../types";
import { MessageList } from "../ui/MessageList";
import { useWideLayout } from "../ui/useWideLayout";
import { MuteButton } from "./MuteButton";
import { VOICE_STATUS_LABELS } from "./protocol";
import { useFailedCallClose } from "./useFailedCallClose";
import { useVoiceSession } from "./useVoiceSession";
import { VoiceOrb } from "./VoiceOrb";

export interface VoiceCallOverlayProps {
  open: boolean;
  onClose: (failed?: boolean) => void;
  agentName: string;
  agentId: string;
  chatServiceUrl: string;
  getToken?: GetToken;
  sessionId: string | null;
  messages?: ChatMessage[];
  isStreaming?: boolean;
  agentAvatar?: ReactNode;
}

/** The full-screen call, with the conversation's transcript beside it or over it. */
export function VoiceCallOverlay(props: VoiceCallOverlayProps) {
  const { open, onClose, agentName, agentId, chatServiceUrl, getToken, sessionId } = props;
  const voice = useVoiceSession({ chatServiceUrl, agentId, agentName, getToken, sessionId });
  const { start, stop } = voice;
  useEffect(() => {
    if (!open) return;
    void start();
    return () => stop();
  }, [open, start, stop]);

  const failed = open && voice.status === "error";
  useFailedCallClose(failed, () => {
    stop();
    onClose(true);
  });

  if (!open) return null;
  const close = () => {
    stop();
    onClose();
  };
  if (failed) {
    return (
      <div
        role="alertdialog"
        aria-modal="true"
        aria-label={`Unable to connect voice call with ${agentName}`}
        className="fixed inset-0 z-50 flex flex-col items-center justify-center gap-4 bg-[var(--theme-overlay)] p-6 text-center backdrop-blur-[12px]"
      >
        <div className="flex h-24 w-24 items-center justify-center rounded-full bg-[var(--theme-danger-soft)] text-danger">
          <PhoneOff size={36} aria-hidden="true" />
        </div>
        <h2 className="text-xl font-semibold text-text-primary">Unable to connect</h2>
        <p className="max-w-sm text-text-secondary">{voice.error || `Zelm couldn't reach ${agentName}.`}</p>
        <FocusedButton onClick={close} className="rounded-lg border border-border px-4 py-2 text-text-primary hover:bg-[var(--theme-glass-bg-hover)]">
          Close
        </FocusedButton>
      </div>
    );
  }
  return <CallView {...props} voice={voice} close={close} />;
}

function FocusedButton({ onClick, className, children, label }: { onClick: () => void; className: string; children: ReactNode; label?: string }) {
  const ref = useRef<HTMLButtonElement>(null);
  // The dialog takes the focus when it opens.
  useEffect(() => ref.current?.focus(), []);
  return (
    <button ref={ref} type="button" aria-label={label} title={label} onClick={onClick} className={className}>
      {children}
    </button>
  );
}

interface CallViewProps extends VoiceCallOverlayProps {
  voice: ReturnType<typeof useVoiceSession>;
  close: () => void;
}

function CallView({ agentName, messages, isStreaming = false, agentAvatar, voice, close }: CallViewProps) {
  const wide = useWideLayout();
  const [transcriptOpen, setTranscriptOpen] = useState(false);
  const live = voice.active && !voice.error;
  const letter = (Array.from(agentName)[0] ?? "").toUpperCase();
  const showTranscript = messages !== undefined && (wide || transcriptOpen);

  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-label={`Voice call with ${agentName}`}
      className="fixed inset-0 z-50 flex bg-[var(--theme-overlay)] backdrop-blur-[12px]"
    >
      <div className="flex min-w-0 flex-1 flex-col items-center justify-center gap-6 p-6">
        <div className="flex items-center gap-2 text-sm text-text-secondary">
          <span
            aria-hidden="true"
            className="h-2 w-2 rounded-full"
            style={{ background: live ? "var(--theme-voice-accent)" : "var(--color-text-muted)" }}
          />
          <span className="font-medium text-text-primary">{agentName}</span>
        </div>
        <VoiceOrb
          status={voice.status}
          active={voice.active}
          size={180}
          ring={148}
          core={120}
          coreStyle={agentAvatar ? undefined : { background: "var(--theme-gradient-accent)" }}
        >
          {agentAvatar ?? <span className="text-4xl font-bold text-white">{letter}</span>}
        </VoiceOrb>
        <p aria-live="polite" className="text-sm text-text-secondary">
          {voice.error ?? VOICE_STATUS_LABELS[voice.status]}
        </p>
        {voice.transcript && <p className="max-w-xl text-center text-2xl text-text-primary">{voice.transcript}</p>}
        {!voice.isSupported && <p className="text-sm text-danger">Voice calls aren't supported in this browser.</p>}
        <div className="flex items-center gap-4">
          <MuteButton muted={voice.muted} disabled={!voice.active} onToggle={voice.toggleMute} />
          <FocusedButton
            onClick={close}
            label="End call"
            className="inline-flex h-14 w-14 items-center justify-center rounded-full bg-red-500 text-white hover:bg-red-600"
          >
            <PhoneOff size={22} aria-hidden="true" />
          </FocusedButton>
          {!wide && messages !== undefined && (
            <button
              type="button"
              onClick={() => setTranscriptOpen(true)}
              className="inline-flex items-center gap-2 rounded-full border border-border px-4 py-2 text-sm text-text-primary"
            >
              <MessageSquareText size={16} aria-hidden="true" />
              Show transcript
            </button>
          )}
        </div>
      </div>
      {showTranscript && (
        <aside
          aria-label="Transcript"
          className={cn(
            "flex min-h-0 flex-col border-border bg-bg-primary",
            wide ? "w-[380px] border-l xl:w-[440px]" : "absolute inset-0",
          )}
        >
          <div className="flex items-center justify-between border-b border-border px-4 py-3">
            <h2 className="text-sm font-semibold text-text-primary">Transcript</h2>
            {!wide && (
              <button
                type="button"
                aria-label="Close transcript"
                title="Close transcript"
                onClick={() => setTranscriptOpen(false)}
                className="inline-flex h-8 w-8 items-center justify-center rounded-lg text-text-secondary hover:text-text-primary"
              >
                <X size={16} />
              </button>
            )}
          </div>
          <MessageList
            messages={messages ?? []}
            isStreaming={isStreaming}
            emptyTitle="No messages yet"
            emptySubtitle="Your conversation will appear here as you speak."
            className="min-h-0 flex-1"
          />
        </aside>
      )}
    </div>
  );
}
