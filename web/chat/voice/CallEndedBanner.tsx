import { Phone, X } from "lucide-react";

import { formatCallDuration } from "./callFormat";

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
      <button
        type="button"
        aria-label="Dismiss"
        title="Dismiss"
        onClick={onDismiss}
        className="inline-flex h-6 w-6 items-center justify-center rounded-full text-text-muted hover:text-text-primary"
      >
        <X size={12} />
      </button>
    </div>
  );
}
