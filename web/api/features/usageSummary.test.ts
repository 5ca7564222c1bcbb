// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { UsageEntry } from "../types";
import { summarizeUsage } from "./usageSummary";

const entry = (windowKey: string, product: string, costUsd: number, displayName?: string): UsageEntry =>
  displayName === undefined ? { windowKey, product, costUsd } : { windowKey, product, costUsd, displayName };

describe("summarizeUsage", () => {
  it.each([
    { name: "nothing", entries: [], series: [], topProducts: [], total: 0 },
    {
      name: "one product twice in one window adds up in both views",
      entries: [entry("2026-06-01", "gpt", 1.25), entry("2026-06-01", "gpt", 0.5)],
      series: [{ windowKey: "2026-06-01", costUsd: 1.75 }],
      topProducts: [{ product: "gpt", costUsd: 1.75 }],
      total: 1.75,
    },
    {
      name: "a display name is the label, and joins other entries of that name",
      entries: [entry("2026-06-01", "opus-a", 1, "Opus"), entry("2026-06-02", "opus-b", 2, "Opus"), entry("2026-06-02", "opus-a", 0.5)],
      series: [
        { windowKey: "2026-06-01", costUsd: 1 },
        { windowKey: "2026-06-02", costUsd: 2.5 },
      ],
      topProducts: [
        { product: "Opus", costUsd: 3 },
        { product: "opus-a", costUsd: 0.5 },
      ],
      total: 3.5,
    },
    {
      name: "windows in text order whatever the input order; products by cost, ties in first-seen order",
      entries: [entry("2026-06-03", "b", 2), entry("2026-06-01", "c", 1), entry("2026-06-02", "a", 2), entry("2026-06-01", "d", 5)],
      series: [
        { windowKey: "2026-06-01", costUsd: 6 },
        { windowKey: "2026-06-02", costUsd: 2 },
        { windowKey: "2026-06-03", costUsd: 2 },
      ],
      topProducts: [
        { product: "d", costUsd: 5 },
        { product: "b", costUsd: 2 },
        { product: "a", costUsd: 2 },
        { product: "c", costUsd: 1 },
      ],
      total: 10,
    },
  ])("$name", ({ entries, series, topProducts, total }) => {
    expect(summarizeUsage(entries)).toEqual({ series, topProducts, total });
  });
});
