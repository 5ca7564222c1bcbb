// The message list renders its rows in groups, so that a delta of the
// streaming reply renders one group, not every row of a long conversation,
// and a group off screen can skip layout. A row can only keep its element
// while it stays in the same group, so groups are bounded by the rows that
// began them, not by position: a row added or inserted anywhere never moves
// another row into a different group.

/** Rows a new group is opened after, at the end of the list. */
export const ROW_GROUP_SIZE = 24;

export interface RowGroups<T> {
  groups: T[][];
  /** Keys of the rows that begin a group; hand them to the next call. */
  starts: ReadonlySet<string>;
}

/**
 * `items` in groups. A row that began a group in the last call (`starts`)
 * begins one again; before the first and after the last such row, a new
 * group opens every `size` rows. Only a row that began a group and is gone joins groups together.
 */
export function groupRows<T>(
  items: readonly T[],
  keyOf: (item: T) => string,
  starts: ReadonlySet<string>,
  size: number = ROW_GROUP_SIZE,
): RowGroups<T> {
  const keys = items.map(keyOf);
  let firstStart = keys.length;
  let lastStart = -1;
  for (let i = keys.length - 1; i >= 0; i--) {
    if (starts.has(keys[i])) {
      lastStart = i;
      break;
    }
  }
  for (let i = 0; i <= lastStart; i++) {
    if (starts.has(keys[i])) {
      firstStart = i;
      break;
    }
  }
  const groups: T[][] = [];
  const nextStarts = new Set<string>();
  let current: T[] = [];
  for (let i = 0; i < items.length; i++) {
    // Rows before the first that began a group are new at the start (earlier rows built as the reader scrolls up).
    const opens = i === 0 || starts.has(keys[i]) || ((i > lastStart || i < firstStart) && current.length >= size);
    if (opens) {
      current = [];
      groups.push(current);
      nextStarts.add(keys[i]);
    }
    current.push(items[i]);
  }
  return { groups, starts: nextStarts };
}

export interface GroupedRows<T> extends RowGroups<T> {
  items: readonly T[];
}

/**
 * `groupRows(items, keyOf, previous.starts)`, worked out only from the group
 * of the last row that is still the same object as before: groups before it
 * are kept as they were. A message added to a long conversation then costs
 * the groups at its end, not a look at every row's key.
 */
export function regroupRows<T>(
  previous: GroupedRows<T> | null,
  items: readonly T[],
  keyOf: (item: T) => string,
  size: number = ROW_GROUP_SIZE,
): GroupedRows<T> {
  if (previous === null) return { ...groupRows(items, keyOf, new Set(), size), items };
  const before = previous.items;
  const limit = Math.min(before.length, items.length);
  let same = 0;
  while (same < limit && before[same] === items[same]) same += 1;
  // Kept: the groups that end before the last unchanged row. That row began
  // its group (or is in it after the one that did, also unchanged), so
  // grouping again from its group's first row gives what grouping all would.
  let kept = 0;
  let offset = 0;
  while (kept < previous.groups.length && offset + previous.groups[kept].length < same) {
    offset += previous.groups[kept].length;
    kept += 1;
  }
  if (same === 0 || kept === 0) return { ...groupRows(items, keyOf, previous.starts, size), items };
  const rest = groupRows(items.slice(offset), keyOf, previous.starts, size);
  const groups = previous.groups.slice(0, kept).concat(rest.groups);
  const starts = new Set<string>();
  for (let g = 0; g < kept; g++) starts.add(keyOf(previous.groups[g][0]));
  for (const key of rest.starts) starts.add(key);
  return { groups, starts, items };
}
