import type { UsageEntry } from "../types";

export interface UsageSummary {
  series: { windowKey: string; costUsd: number }[];
  total: number;
  topProducts: { product: string; costUsd: number }[];
}

/** Sums usage per time window and per product (by display name where there is one). */
export function summarizeUsage(entries: readonly UsageEntry[]): UsageSummary {
  const byWindow = new Map<string, number>();
  // A Map keeps first-seen order, which the stable sort below preserves for ties.
  const byProduct = new Map<string, number>();
  let total = 0;
  for (const entry of entries) {
    const label = entry.displayName || entry.product;
    byWindow.set(entry.windowKey, (byWindow.get(entry.windowKey) ?? 0) + entry.costUsd);
    byProduct.set(label, (byProduct.get(label) ?? 0) + entry.costUsd);
    total += entry.costUsd;
  }
  const series = [...byWindow]
    .map(([windowKey, costUsd]) => ({ windowKey, costUsd }))
    .sort((a, b) => a.windowKey.localeCompare(b.windowKey));
  const topProducts = [...byProduct]
    .map(([product, costUsd]) => ({ product, costUsd }))
    .sort((a, b) => b.costUsd - a.costUsd);
  return { series, total, topProducts };
}
