// @vitest-environment node
import { describe, expect, it } from "vitest";

import { groupRows, regroupRows } from "./rowGroups";

const key = (row: string) => row;
const rows = (count: number, prefix = "r") => Array.from({ length: count }, (_, i) => `${prefix}${i}`);

/** Groups of `after`, given the groups `before` was split into. */
function regroup(before: string[], after: string[], size = 3): string[][] {
  return groupRows(after, key, groupRows(before, key, new Set(), size).starts, size).groups;
}

describe("groupRows", () => {
  it("opens a group every `size` rows of a new list", () => {
    expect(groupRows(rows(7), key, new Set(), 3).groups).toEqual([["r0", "r1", "r2"], ["r3", "r4", "r5"], ["r6"]]);
  });

  it.each([
    ["rows added at the end fill the last group, then open more", rows(4), rows(8), [["r0", "r1", "r2"], ["r3", "r4", "r5"], ["r6", "r7"]]],
    ["a row inserted in a full group joins it", rows(6), ["r0", "r1", "x", "r2", "r3", "r4", "r5"], [["r0", "r1", "x", "r2"], ["r3", "r4", "r5"]]],
    ["a row inserted before the first begins a group of its own", rows(4), ["x", ...rows(4)], [["x"], ["r0", "r1", "r2"], ["r3"]]],
    ["rows put before the first open a group every `size` rows", rows(4), [...rows(7, "e"), ...rows(4)], [["e0", "e1", "e2"], ["e3", "e4", "e5"], ["e6"], ["r0", "r1", "r2"], ["r3"]]],
    ["a row that began a group and is gone joins its rows to the group before", rows(7), ["r0", "r1", "r2", "r4", "r5", "r6"], [["r0", "r1", "r2", "r4", "r5"], ["r6"]]],
    ["a list of other rows is grouped afresh", rows(4), rows(4, "s"), [["s0", "s1", "s2"], ["s3"]]],
  ])("%s, and no row that stays moves to another group", (_, before, after, expected) => {
    const groups = regroup(before, after);
    expect(groups).toEqual(expected);
    const groupOf = (groupList: string[][], row: string) => groupList.findIndex((group) => group.includes(row));
    const old = groupRows(before, key, new Set(), 3).groups;
    // Rows of one group before are still together after, unless the row that began their group left.
    for (const group of old) {
      if (!after.includes(group[0])) continue;
      const stayed = group.filter((row) => after.includes(row));
      expect(new Set(stayed.map((row) => groupOf(groups, row))).size).toBe(1);
    }
  });
});

describe("regroupRows", () => {
  const edits: [string, (list: string[]) => string[]][] = [
    ["a row added", (list) => [...list, "new"]],
    ["three rows added", (list) => [...list, "n1", "n2", "n3"]],
    ["the last row replaced", (list) => [...list.slice(0, -1), "changed"]],
    ["a row inserted in the middle", (list) => [...list.slice(0, 5), "x", ...list.slice(5)]],
    ["the row that began the second group removed", (list) => list.filter((row) => row !== list[3])],
    ["a row removed at the end", (list) => list.slice(0, -1)],
    ["the first row replaced", (list) => ["first", ...list.slice(1)]],
    ["everything replaced", (list) => list.map((row) => `${row}'`)],
    ["nothing changed", (list) => list.slice()],
  ];
  it.each(edits)("after %s, gives what grouping every row gives", (_, edit) => {
    for (const count of [1, 2, 3, 4, 6, 7, 10]) {
      let previous = regroupRows(null, rows(count), key, 3);
      let list = rows(count);
      // Applied a few times over, so earlier regroupings feed later ones.
      for (let round = 0; round < 3; round++) {
        const next = edit(list).map((row) => (list.includes(row) ? row : `${row}${round}`));
        const whole = groupRows(next, key, previous.starts, 3);
        const part = regroupRows(previous, next, key, 3);
        expect(part.groups, `${count} rows, round ${round}`).toEqual(whole.groups);
        expect([...part.starts].sort()).toEqual([...whole.starts].sort());
        previous = part;
        list = next;
      }
    }
  });
});
