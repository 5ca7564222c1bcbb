import { Phone } from "lucide-react";

import { formatCallDuration } from "./callFormat";
import { DismissButton } from "./CallFailedNotice";

export interface CallEndedBannerProps {
  durationMs: number;
  onReturn: () => void;
  onDismiss: () => void;
}

export function CallEndedBanner({ durationMs, onReturn, onDismiss }: CallEndedBannerProps) {
  return (
    <div
      role="status"
      className="inline-flex items-center gap-2 rounded-full border border-border bg-surface-elevated px-3 py-1.5 text-sm text-text-secondary shadow-elevated"
    >
      <Phone size={14} aria-hidden="true" className="text-[var(--theme-voice-accent)]" />
      <span>Voice call · {formatCallDuration(durationMs)}</span>
      <button type="button" onClick={onReturn} className="font-medium text-[var(--theme-voice-accent)] hover:underline">
        Return to voice
      </button>
      <DismissButton onDismiss={onDismiss} />
    </div>
  );
}
