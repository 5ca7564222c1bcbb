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
 * begins one again; after the last such row, a new group opens every `size`
 * rows. Only a row that began a group and is gone joins groups together.
 */
export function groupRows<T>(
  items: readonly T[],
  keyOf: (item: T) => string,
  starts: ReadonlySet<string>,
  size: number = ROW_GROUP_SIZE,
): RowGroups<T> {
  const keys = items.map(keyOf);
  let lastStart = -1;
  for (let i = keys.length - 1; i >= 0; i--) {
    if (starts.has(keys[i])) {
      lastStart = i;
      break;
    }
  }
  const groups: T[][] = [];
  const nextStarts = new Set<string>();
  let current: T[] = [];
  for (let i = 0; i < items.length; i++) {
    const opens = i === 0 || starts.has(keys[i]) || (i > lastStart && current.length >= size);
    if (opens) {
      current = [];
      groups.push(current);
      nextStarts.add(keys[i]);
    }
    current.push(items[i]);
  }
  return { groups, starts: nextStarts };
}
