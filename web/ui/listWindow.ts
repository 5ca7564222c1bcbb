// Which items of a long list are near enough to the viewport to be in the
// document. Items sit in rows of `columns` (1 for a plain list or a table);
// rows are taken as `stride` apart, the distance measured between rendered
// rows, so the space of the rows left out can be held by padding.

export interface ListWindow {
  /** Index of the first item in the document. */
  start: number;
  /** One past the last item in the document. */
  end: number;
  /** Pixels standing in for the rows before `start`. */
  before: number;
  /** Pixels standing in for the rows after `end`. */
  after: number;
}

export interface ListGeometry {
  count: number;
  columns: number;
  /** Distance from one row's top to the next row's top. */
  stride: number;
  /** Where the first row would start, in the same coordinates as the view. */
  contentTop: number;
  viewTop: number;
  viewBottom: number;
  /** Extra pixels kept rendered above and below the view, so scrolling and Tab find items already there. */
  overscan: number;
}

export function listWindow({ count, columns, stride, contentTop, viewTop, viewBottom, overscan }: ListGeometry): ListWindow {
  if (count <= 0) return { start: 0, end: 0, before: 0, after: 0 };
  const perRow = Math.max(1, Math.floor(columns));
  const rows = Math.ceil(count / perRow);
  const step = stride > 0 ? stride : 1;
  let first = Math.floor((viewTop - overscan - contentTop) / step);
  let last = Math.ceil((viewBottom + overscan - contentTop) / step);
  first = Math.min(Math.max(first, 0), rows - 1);
  // A list scrolled wholly out of view still keeps one row, to measure by.
  last = Math.min(Math.max(last, first + 1), rows);
  return {
    start: first * perRow,
    end: Math.min(count, last * perRow),
    before: first * step,
    after: (rows - last) * step,
  };
}

export function sameWindow(a: ListWindow, b: ListWindow): boolean {
  return a.start === b.start && a.end === b.end && Math.abs(a.before - b.before) < 1 && Math.abs(a.after - b.after) < 1;
}
