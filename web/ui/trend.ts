export type TrendDirection = "up" | "down" | "flat";

export interface Trend {
  direction: TrendDirection;
  /** null when there is no usable previous value and no chip is shown. */
  chip: string | null;
}

const ARROWS: Record<TrendDirection, string> = { up: "↑", down: "↓", flat: "→" };

export function computeTrend(current: number, previous: number | null | undefined): Trend {
  if (previous === null || previous === undefined || previous === 0 || !Number.isFinite(previous)) {
    return { direction: "flat", chip: null };
  }
  const change = ((current - previous) / Math.abs(previous)) * 100;
  const direction: TrendDirection = Math.abs(change) < 0.5 ? "flat" : change > 0 ? "up" : "down";
  const magnitude = change === 0 ? "0" : Math.abs(change).toFixed(1);
  return { direction, chip: `${ARROWS[direction]} ${magnitude}%` };
}
