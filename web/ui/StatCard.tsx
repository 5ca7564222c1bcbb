import type { ReactNode } from "react";
import { cn } from "./cn";

export interface StatDelta {
  direction: "up" | "down" | "neutral";
  value: ReactNode;
}

const DELTA = {
  up: { arrow: "▲", className: "text-emerald-500 bg-emerald-500/10" },
  down: { arrow: "▼", className: "text-rose-500 bg-rose-500/10" },
  neutral: { arrow: "•", className: "text-text-muted bg-[var(--theme-glass-bg)]" },
};

export function StatCard({
  label,
  value,
  hint,
  icon,
  delta,
  className,
}: {
  label: ReactNode;
  value: ReactNode;
  hint?: ReactNode;
  icon?: ReactNode;
  delta?: StatDelta;
  className?: string;
}) {
  return (
    <div className={cn("glass-card p-5", className)}>
      <div className="flex items-center justify-between gap-2">
        <span className="truncate text-sm text-text-secondary">{label}</span>
        {icon && <span className="shrink-0 text-text-muted">{icon}</span>}
      </div>
      <div className="mt-2 text-[length:var(--text-h2)] font-semibold leading-[var(--leading-tight)] tracking-[var(--tracking-tight)] text-text-primary">
        {value}
      </div>
      {delta && (
        <span className={cn("mt-2 inline-flex rounded-full px-2 py-0.5 text-xs font-medium", DELTA[delta.direction].className)}>
          {DELTA[delta.direction].arrow} {delta.value}
        </span>
      )}
      {hint && <p className="mt-1 text-xs text-text-muted">{hint}</p>}
    </div>
  );
}
