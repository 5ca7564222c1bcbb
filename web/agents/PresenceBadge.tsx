import { cn } from "../ui";
import { formatLastSeen } from "./presence";

export interface PresenceBadgeProps {
  online: boolean;
  showLabel?: boolean;
  lastSeen?: string | null;
  className?: string;
}

export function PresenceBadge({ online, showLabel = false, lastSeen, className }: PresenceBadgeProps) {
  const label = online ? "Online" : lastSeen ? formatLastSeen(lastSeen) : "Offline";
  return (
    <span className={cn("inline-flex items-center gap-1.5 text-xs", className)} data-online={online}>
      <span
        aria-hidden="true"
        className={cn(
          "inline-block h-2 w-2 shrink-0 rounded-full",
          online ? "zelm-pulse-dot bg-emerald-400" : "bg-[var(--theme-glass-border)]",
        )}
      />
      {showLabel ? (
        <span className={online ? "text-emerald-500" : "text-text-secondary"}>{label}</span>
      ) : (
        <span className="sr-only">{online ? "Online" : "Offline"}</span>
      )}
    </span>
  );
}
