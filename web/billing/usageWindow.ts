const DAY_MS = 86_400_000;
const WINDOW_DAYS = 30;

const utcDate = (ms: number) => new Date(ms).toISOString().slice(0, 10);

/** The last 30 days up to now as UTC calendar dates, as the usage insights expect them. */
export function usageWindow(nowMs: number): { from: string; to: string } {
  return { from: utcDate(nowMs - WINDOW_DAYS * DAY_MS), to: utcDate(nowMs) };
}

/** Bar heights in px: proportional to the largest value, never below 2 so a quiet day still shows. */
export function barHeights(values: readonly number[], height: number): number[] {
  const max = Math.max(0, ...values);
  return values.map((v) => (max > 0 ? Math.max(Math.round((v / max) * height), 2) : 2));
}

/** Which bars carry a visible label: all of up to three, else the first, the middle and the last. */
export function labelledBars(count: number): Set<number> {
  if (count <= 3) return new Set(Array.from({ length: count }, (_, i) => i));
  return new Set([0, Math.floor(count / 2), count - 1]);
}
