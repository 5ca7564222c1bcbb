import type { ReactNode } from "react";
import { cn } from "./cn";

export const BAR_COLORS = [
  "#7c3aed",
  "#3b82f6",
  "#22c55e",
  "#f59e0b",
  "#ef4444",
  "#a78bfa",
  "#60a5fa",
  "#86efac",
  "#fbbf24",
  "#f87171",
];

export interface TopBarEntry {
  key: string;
  displayName?: string | null;
  value: number;
}

/** The largest topN entries with each bar's width relative to the largest. */
export function topBars(entries: TopBarEntry[], topN: number): (TopBarEntry & { widthPct: number })[] {
  const kept = [...entries].sort((a, b) => b.value - a.value).slice(0, topN);
  const max = kept[0]?.value ?? 0;
  return kept.map((entry) => ({ ...entry, widthPct: max > 0 ? (entry.value / max) * 100 : 0 }));
}

export function TopBarList({
  label,
  entries,
  topN = 5,
  format = String,
  emptyLabel = "No data",
  className,
}: {
  label: ReactNode;
  entries: TopBarEntry[];
  topN?: number;
  format?: (value: number) => ReactNode;
  emptyLabel?: ReactNode;
  className?: string;
}) {
  const bars = topBars(entries, topN);
  return (
    <div className={cn("glass-card p-5", className)}>
      <h3 className="mb-3 text-sm font-medium text-text-primary">{label}</h3>
      {bars.length === 0 ? (
        <p className="text-sm text-text-muted">{emptyLabel}</p>
      ) : (
        <ul className="flex flex-col gap-3">
          {bars.map((bar, index) => (
            <li key={bar.key}>
              <div className="mb-1 flex items-center justify-between gap-3 text-sm">
                <span className="truncate text-text-secondary">{bar.displayName || bar.key}</span>
                <span className="shrink-0 text-text-muted tabular-nums">{format(bar.value)}</span>
              </div>
              <div className="h-1.5 overflow-hidden rounded-full bg-[var(--theme-glass-bg)]">
                <div
                  className="h-full rounded-full transition-[width] duration-300"
                  style={{ width: `${bar.widthPct}%`, backgroundColor: BAR_COLORS[index % BAR_COLORS.length] }}
                />
              </div>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
