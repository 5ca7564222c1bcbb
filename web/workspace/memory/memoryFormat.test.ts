// @vitest-environment node
import { describe, expect, it } from "vitest";
import { epochDate, factKey, formatConfidence, formatMemoryAge } from "./memoryFormat";

const NOW = 1_800_000_000;

describe("memory formatting", () => {
  it.each([
    [-30, "just now"],
    [0, "just now"],
    [59, "just now"],
    [60, "1m ago"],
    [89, "1m ago"],
    [3_599, "59m ago"],
    [3_600, "1h ago"],
    [86_399, "23h ago"],
    [86_400, "1d ago"],
    [6 * 86_400 + 23 * 3_600, "6d ago"],
    [7 * 86_400, epochDate(NOW - 7 * 86_400)],
  ])("an age of %i seconds reads %s", (age, text) => {
    expect(formatMemoryAge(NOW - age, NOW)).toBe(text);
  });

  it.each([
    ["no timestamp", undefined],
    ["a timestamp past any date", 1e300],
    ["a timestamp in the year 99999", 3_093_527_980_799],
  ])("%s reads as an unknown date", (_name, timestamp) => {
    expect(formatMemoryAge(timestamp, NOW)).toBe("Unknown date");
    expect(epochDate(timestamp)).toBe("Unknown date");
  });

  it.each([
    [0.876, "88%"],
    [1, "100%"],
    [0, "0%"],
    [0.005, "1%"],
  ])("confidence %d reads %s", (confidence, text) => {
    expect(formatConfidence(confidence)).toBe(text);
  });

  it("keys duplicate facts apart", () => {
    const fact = { subject: "Maya", predicate: "likes", object: "tea", confidence: 1 };
    expect(factKey(fact, 0)).not.toBe(factKey(fact, 1));
  });
});
