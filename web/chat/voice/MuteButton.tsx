import { Mic, MicOff } from "lucide-react";

import { cn } from "../../ui";

interface MuteButtonProps {
  muted: boolean;
  disabled: boolean;
  onToggle: () => void;
  compact?: boolean;
}

export function MuteButton({ muted, disabled, onToggle, compact = false }: MuteButtonProps) {
  const label = muted ? "Unmute microphone" : "Mute microphone";
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      aria-pressed={muted}
      disabled={disabled}
      onClick={onToggle}
      className={cn(
        "inline-flex items-center justify-center rounded-full border border-border transition-colors disabled:cursor-not-allowed disabled:opacity-50",
        compact ? "h-8 w-8" : "h-14 w-14",
        muted ? "bg-surface-elevated text-danger" : "text-text-primary hover:bg-[var(--theme-glass-bg-hover)]",
      )}
    >
      {muted ? <MicOff size={compact ? 14 : 22} /> : <Mic size={compact ? 14 : 22} />}
    </button>
  );
}
