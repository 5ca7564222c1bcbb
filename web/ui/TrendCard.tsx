import type { ReactNode } from "react";
import { cn } from "./cn";
import { computeTrend } from "./trend";

const CHIP_COLOURS = {
  up: "text-green-500 bg-green-500/10",
  down: "text-red-500 bg-red-500/10",
  flat: "text-text-muted bg-[var(--theme-glass-bg)]",
};

export function TrendCard({
  label,
  current,
  previous,
  format = String,
  subtitle,
  className,
}: {
  label: ReactNode;
  current: number;
  previous?: number | null;
  format?: (value: number) => ReactNode;
  subtitle?: ReactNode;
  className?: string;
}) {
  const trend = computeTrend(current, previous);
  return (
    <div className={cn("glass-card p-5", className)}>
      <div className="flex items-start justify-between gap-2">
        <div className="min-w-0">
          <p className="text-xs uppercase tracking-wide text-text-muted">{label}</p>
          {subtitle && <p className="text-xs text-text-muted">{subtitle}</p>}
        </div>
        {trend.chip && (
          <span
            data-direction={trend.direction}
            className={cn("shrink-0 rounded-full px-2 py-0.5 text-xs font-medium", CHIP_COLOURS[trend.direction])}
          >
            {trend.chip}
          </span>
        )}
      </div>
      <div className="mt-2 text-2xl font-semibold tabular-nums text-text-primary">{format(current)}</div>
    </div>
  );
}
