import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefCallback } from "react";
import { listWindow, sameWindow, type ListWindow } from "./listWindow";

/** The attribute every rendered item carries: its index in the whole list. */
export const LIST_INDEX_ATTRIBUTE = "data-list-index";

export interface WindowedListOptions {
  /** Items rendered before anything could be measured. */
  initial?: number;
  /** Pixels kept rendered above and below the view. */
  overscan?: number;
  /**
   * An item scrolled into view when the list shows it for the first time or
   * when it changes (the current one of a list opened again); -1 for none.
   */
  reveal?: number;
}

export interface WindowedList<E extends HTMLElement> extends ListWindow {
  /** The element holding the items; items are found by their `data-list-index`. */
  ref: RefCallback<E>;
}

function scrollParent(element: HTMLElement): HTMLElement | null {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === "auto" || overflowY === "scroll" || overflowY === "overlay") return node;
  }
  return null;
}

// Layout work settles in one or two passes; more in a row means rows of
// uneven height are trading places, and the window stays where it is.
const MAX_PASSES = 3;

/**
 * Renders only the items of a long list near the viewport. The list's rows
 * are measured where they are rendered, so it follows the layout (a grid's
 * columns, a table's rows, whichever of two layouts is visible) without being
 * told item sizes. Give each rendered item `data-list-index`, and hold the
 * space of the rest with `before` and `after`.
 */
export function useWindowedList<E extends HTMLElement>(
  count: number,
  { initial = 30, overscan = 800, reveal = -1 }: WindowedListOptions = {},
): WindowedList<E> {
  const [element, setElement] = useState<E | null>(null);
  const ref = useRef<E | null>(null);
  ref.current = element;
  const [measured, setMeasured] = useState<ListWindow>({ start: 0, end: 0, before: 0, after: 0 });
  const stride = useRef(0);
  const columnCount = useRef(1);
  const revealed = useRef(-1);
  const passes = useRef(0);
  const ownUpdate = useRef(false);
  const settings = useRef({ count, overscan });
  settings.current = { count, overscan };

  const measure = useCallback(() => {
    const list = ref.current;
    if (!list) return;
    const items = Array.from(list.querySelectorAll<HTMLElement>(`[${LIST_INDEX_ATTRIBUTE}]`)).filter((item) => item.getClientRects().length > 0);
    if (items.length === 0) return;
    const tops = items.map((item) => item.getBoundingClientRect().top);
    let columns = 1;
    while (columns < tops.length && Math.abs(tops[columns] - tops[0]) < 1) columns++;
    columnCount.current = columns;
    const rows = Math.ceil(tops.length / columns);
    if (rows > 1) stride.current = (tops[(rows - 1) * columns] - tops[0]) / (rows - 1);
    else if (stride.current === 0) stride.current = items[0].getBoundingClientRect().height;
    if (stride.current <= 0) return;
    const firstRow = Math.floor(Number(items[0].getAttribute(LIST_INDEX_ATTRIBUTE)) / columns);
    const scroller = scrollParent(list);
    const bounds = scroller?.getBoundingClientRect();
    const next = listWindow({
      count: settings.current.count,
      columns,
      stride: stride.current,
      contentTop: tops[0] - firstRow * stride.current,
      viewTop: Math.max(bounds?.top ?? 0, 0),
      viewBottom: Math.min(bounds?.bottom ?? window.innerHeight, window.innerHeight),
      overscan: settings.current.overscan,
    });
    setMeasured((current) => {
      if (sameWindow(current, next)) return current;
      ownUpdate.current = true;
      return next;
    });
  }, []);

  useLayoutEffect(() => {
    if (!ownUpdate.current) passes.current = 0;
    ownUpdate.current = false;
    if (passes.current >= MAX_PASSES) return;
    passes.current += 1;
    measure();
  });

  // An item not rendered yet is first scrolled to where its row would be;
  // the list then renders the rows there, and the next pass brings it into view.
  useLayoutEffect(() => {
    const list = ref.current;
    if (!list || reveal < 0 || reveal >= count || revealed.current === reveal) return;
    const item = list.querySelector<HTMLElement>(`[${LIST_INDEX_ATTRIBUTE}="${reveal}"]`);
    if (item) {
      item.scrollIntoView?.({ block: "nearest" });
      revealed.current = reveal;
      return;
    }
    const first = list.querySelector<HTMLElement>(`[${LIST_INDEX_ATTRIBUTE}]`);
    const scroller = scrollParent(list);
    if (!first || !scroller || stride.current <= 0) return;
    const columns = columnCount.current;
    const rowsAway = Math.floor(reveal / columns) - Math.floor(Number(first.getAttribute(LIST_INDEX_ATTRIBUTE)) / columns);
    const rowTop = first.getBoundingClientRect().top + rowsAway * stride.current;
    scroller.scrollTop += rowTop - scroller.getBoundingClientRect().top - (scroller.clientHeight - stride.current) / 2;
  });

  useEffect(() => {
    const list = element;
    if (!list) return;
    const scroller = scrollParent(list);
    const onMove = () => {
      passes.current = 0;
      measure();
    };
    const target: HTMLElement | Window = scroller ?? window;
    target.addEventListener("scroll", onMove, { passive: true });
    window.addEventListener("resize", onMove);
    const resized = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(onMove);
    resized?.observe(list);
    return () => {
      target.removeEventListener("scroll", onMove);
      window.removeEventListener("resize", onMove);
      resized?.disconnect();
    };
  }, [element, measure]);

  // A list that grew, shrank or has not been measured yet shows a first
  // stretch; the layout effect corrects it before the browser paints.
  if (measured.end <= count && measured.end > measured.start) return { ref: setElement, ...measured };
  const end = Math.min(count, Math.max(measured.end, initial));
  const start = measured.start < end ? measured.start : Math.max(0, end - initial);
  return { ref: setElement, start, end, before: 0, after: 0 };
}
