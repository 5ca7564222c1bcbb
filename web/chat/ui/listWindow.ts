// Which groups of a long message list are rendered: those near the viewport
// and the last few (the reply that may still grow). The others stand as
// spacers of their last known height, so a conversation of any length costs
// about as much to show as one screen of it.

/** Rendered beyond each edge of the viewport, so a scroll shows rows that are already there. */
export const OVERSCAN_PX = 1200;
/** Groups at the end that are always rendered. */
export const TAIL_GROUPS = 3;
/** The viewport height assumed before the list has been laid out. */
export const ASSUMED_VIEWPORT_PX = 900;

export interface Viewport {
  top: number;
  height: number;
}

/** Inclusive range of groups to render besides the tail; `first > last` when none. */
export interface GroupRange {
  first: number;
  last: number;
}

/**
 * The groups that meet the viewport widened by the overscan. `view` null
 * means the list is held at its bottom, wherever it was scrolled.
 */
export function groupRange(heights: readonly number[], view: Viewport | null, overscan = OVERSCAN_PX): GroupRange {
  let total = 0;
  for (const height of heights) total += height;
  const height = view?.height || ASSUMED_VIEWPORT_PX;
  // A list that got shorter (a search, a new session) shows its end rather than nothing.
  const top = view === null ? total - height : Math.min(view.top, Math.max(0, total - height));
  const from = top - overscan;
  const to = top + height + overscan;
  let first = -1;
  let last = -2;
  let offset = 0;
  for (let g = 0; g < heights.length; g++) {
    const end = offset + heights[g];
    if (end > from && offset < to) {
      if (first < 0) first = g;
      last = g;
    }
    offset = end;
    if (offset >= to) break;
  }
  return first < 0 ? { first: heights.length, last: heights.length - 1 } : { first, last };
}

/** Whether group `g` of `count` is rendered. */
export function isRendered(range: GroupRange, g: number, count: number): boolean {
  return (g >= range.first && g <= range.last) || g >= count - TAIL_GROUPS;
}

export function sameRange(a: GroupRange | null, b: GroupRange): boolean {
  return a !== null && a.first === b.first && a.last === b.last;
}
