// @vitest-environment node
import { describe, expect, it } from "vitest";
import { barHeights, labelledBars, usageWindow } from "./usageWindow";

it("the usage window is the 30 days up to now as UTC dates", () => {
  expect(usageWindow(Date.UTC(2026, 2, 15, 23, 30))).toEqual({ from: "2026-02-13", to: "2026-03-15" });
});

describe("chart rules", () => {
  it.each([
    [[10, 5, 0], 100, [100, 50, 2]],
    [[0, 0], 176, [2, 2]],
    [[-1, 4], 176, [2, 176]],
    [[1000, 1], 176, [176, 2]],
  ])("%j at %i px", (values, height, expected) => expect(barHeights(values, height)).toEqual(expected));

  it.each([
    [2, [0, 1]],
    [3, [0, 1, 2]],
    [10, [0, 5, 9]],
    [4, [0, 2, 3]],
  ])("%i bars label %j", (count, expected) => expect([...labelledBars(count)]).toEqual(expected));
});
