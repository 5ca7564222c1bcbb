// @vitest-environment node
import { describe, expect, it } from "vitest";

import { groupRange, isRendered } from "./listWindow";

// Thirty groups of 100 px: a 3,000 px list.
const heights = Array.from({ length: 30 }, () => 100);

describe("groupRange", () => {
  it.each([
    ["held at the bottom (a 900 px view assumed before layout)", null, { first: 20, last: 29 }],
    ["at the top", { top: 0, height: 200 }, { first: 0, last: 2 }],
    ["in the middle", { top: 1_450, height: 100 }, { first: 13, last: 16 }],
    ["scrolled past a list that got shorter", { top: 5_000, height: 200 }, { first: 27, last: 29 }],
    ["in a viewport not laid out", { top: 0, height: 0 }, { first: 0, last: 9 }],
  ])("%s", (_, view, expected) => {
    expect(groupRange(heights, view, 100)).toEqual(expected);
  });

  it("renders the last groups wherever the view is, and nothing of an empty list", () => {
    const range = groupRange(heights, { top: 0, height: 100 }, 0);
    const rendered = heights.map((_, g) => g).filter((g) => isRendered(range, g, heights.length));
    expect(rendered).toEqual([0, 27, 28, 29]);
    expect(groupRange([], null)).toEqual({ first: 0, last: -1 });
  });
});
