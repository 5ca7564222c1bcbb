import { useId, type ReactNode } from "react";
import { cn } from "./cn";

export function clampPercent(usedPct: number): number {
  const rounded = Math.round(usedPct);
  if (Number.isNaN(rounded)) return 0;
  return Math.min(100, Math.max(0, rounded));
}

export function UsageBar({
  label,
  usedPct,
  caption,
  className,
}: {
  label: string;
  usedPct: number;
  caption?: ReactNode;
  className?: string;
}) {
  const labelId = useId();
  const percent = clampPercent(usedPct);
  return (
    <div className={cn("flex flex-col gap-1.5", className)}>
      <div className="flex items-center justify-between text-sm">
        <span id={labelId} className="text-text-secondary">
          {label}
        </span>
        <span className="text-text-muted tabular-nums">{percent}%</span>
      </div>
      <div
        role="progressbar"
        aria-valuenow={percent}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-labelledby={labelId}
        className="h-2 overflow-hidden rounded-full bg-border"
      >
        <div className="h-full rounded-full bg-accent transition-[width]" style={{ width: `${percent}%` }} />
      </div>
      {caption && <p className="text-xs text-text-muted">{caption}</p>}
    </div>
  );
}
