// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formatLastSeen } from "./presence";

describe("formatLastSeen", () => {
  const now = Date.parse("2026-06-10T12:00:00Z");
  const ago = (minutes: number) => new Date(now - minutes * 60_000).toISOString();
  it.each([
    [0.5, "Just now"],
    [1, "1m ago"],
    [59, "59m ago"],
    [60, "1h ago"],
    [23 * 60 + 59, "23h ago"],
    [47 * 60, "1d ago"],
    [49 * 60, "2d ago"],
  ])("%s minutes ago reads %s", (minutes, text) => {
    expect(formatLastSeen(ago(minutes), now)).toBe(text);
  });

  it("a time that is no date reads as offline, not NaN", () => {
    expect(formatLastSeen("yesterday-ish", now)).toBe("Offline");
  });
});
