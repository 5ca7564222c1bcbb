// @vitest-environment node
import { describe, expect, it } from "vitest";
import { agentStatusLabel } from "./AgentStatusBadge";
import { AVATAR_COLORS, avatarColor } from "./avatarColor";
import { topBars } from "./TopBarList";
import { computeTrend } from "./trend";
import { clampPercent } from "./UsageBar";

describe("avatarColor", () => {
  it("follows the 32-bit string hash", () => {
    // Reference values of h for short names: "A" = 65, "Ab" = 65*31 + 98 = 2113.
    expect(avatarColor("A")).toBe(AVATAR_COLORS[65 % 8]);
    expect(avatarColor("Ab")).toBe(AVATAR_COLORS[2113 % 8]);
    expect(avatarColor("")).toBe(AVATAR_COLORS[0]);
  });

  it("wraps the shift at 32 bits and keeps long names stable", () => {
    const long = "Maximilian Alexander von Hohenberg-Rothschild";
    let h = 0;
    for (const ch of long) h = ch.charCodeAt(0) + ((h << 5) - h);
    expect(avatarColor(long)).toBe(AVATAR_COLORS[Math.abs(h) % 8]);
    expect(avatarColor(long)).toBe(avatarColor(long));
    expect(AVATAR_COLORS).toContain(avatarColor("Ünïcødé 🙂"));
  });
});

describe("clampPercent", () => {
  it.each([
    [123.4, 100],
    [-5, 0],
    [42.5, 43],
    [0.4, 0],
    [Number.NaN, 0],
  ])("%d -> %d", (input, percent) => expect(clampPercent(input)).toBe(percent));
});

describe("computeTrend", () => {
  it.each([
    [100, 80, "up", "↑ 25.0%"],
    [100.4, 100, "flat", "→ 0.4%"],
    [60, 80, "down", "↓ 25.0%"],
    [80, 80, "flat", "→ 0%"],
    [-10, -20, "up", "↑ 50.0%"],
    [100, 0, "flat", null],
    [100, undefined, "flat", null],
    [100, Number.POSITIVE_INFINITY, "flat", null],
    [100, Number.NaN, "flat", null],
  ])("current %d, previous %s: %s %s", (current, previous, direction, chip) => {
    expect(computeTrend(current, previous)).toEqual({ direction, chip });
  });
});

describe("topBars", () => {
  it("keeps the largest topN, scaled to the largest", () => {
    const bars = topBars(
      [
        { key: "a", value: 5 },
        { key: "b", value: 20 },
        { key: "c", value: 10 },
      ],
      2,
    );
    expect(bars.map((b) => [b.key, b.widthPct])).toEqual([
      ["b", 100],
      ["c", 50],
    ]);
  });

  it("draws empty bars when nothing is above zero", () => {
    expect(topBars([{ key: "a", value: 0 }], 5)[0].widthPct).toBe(0);
    expect(topBars([], 5)).toEqual([]);
  });
});

describe("agentStatusLabel", () => {
  it.each([
    ["running", "Running", "success"],
    ["pending", "Pending", "info"],
    ["failing", "Failing", "warning"],
    ["billing_suspended", "Suspended", "error"],
    ["deleted", "Deleted", "neutral"],
    ["hibernating", "hibernating", "neutral"],
    ["constructor", "constructor", "neutral"],
  ])("%s -> %s (%s)", (status, label, variant) => {
    expect(agentStatusLabel(status)).toEqual({ label, variant });
  });
});
