// @vitest-environment node
import { describe, expect, it } from "vitest";
import { listWindow, type ListGeometry } from "./listWindow";

// A 900 px view over rows 100 px apart, the list starting at the view's top.
const view: ListGeometry = { count: 2000, columns: 2, stride: 100, contentTop: 0, viewTop: 0, viewBottom: 900, overscan: 200 };

describe("listWindow", () => {
  it.each<[string, Partial<ListGeometry>, { start: number; end: number; before: number; after: number }]>([
    ["at the top: the view and the overscan below it", {}, { start: 0, end: 22, before: 0, after: 989 * 100 }],
    ["scrolled into the middle: whole rows around the view", { contentTop: -50_000 }, { start: 996, end: 1022, before: 498 * 100, after: 489 * 100 }],
    ["scrolled to the end: the last rows, nothing held after them", { contentTop: -99_100 }, { start: 1978, end: 2000, before: 989 * 100, after: 0 }],
    ["an odd count ends in a half row", { count: 5, contentTop: 0 }, { start: 0, end: 5, before: 0, after: 0 }],
    ["one column", { columns: 1, contentTop: -1_000 }, { start: 8, end: 21, before: 800, after: 1979 * 100 }],
    ["a list below the view keeps its first row", { contentTop: 5_000 }, { start: 0, end: 2, before: 0, after: 999 * 100 }],
    ["a list scrolled far past keeps its last row", { contentTop: -1_000_000 }, { start: 1998, end: 2000, before: 999 * 100, after: 0 }],
  ])("%s", (_, geometry, expected) => {
    expect(listWindow({ ...view, ...geometry })).toEqual(expected);
  });

  it("renders nothing for an empty list and never divides by a zero stride", () => {
    expect(listWindow({ ...view, count: 0 })).toEqual({ start: 0, end: 0, before: 0, after: 0 });
    const window = listWindow({ ...view, stride: 0 });
    expect(window.end).toBeGreaterThan(window.start);
    expect(window.end).toBeLessThanOrEqual(2000);
  });

  it("never renders more than the view and overscan hold, however long the list", () => {
    for (const count of [10, 2_000, 10_000, 1_000_000]) {
      const { start, end } = listWindow({ ...view, count, columns: 1, contentTop: -count * 50 });
      expect(end - start).toBeLessThanOrEqual(Math.min(count, 14));
    }
  });
});
