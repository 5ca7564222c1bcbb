// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  boundedDiffRows,
  MAX_COMPARED_BYTES,
  MAX_COMPARED_LINES,
  MAX_DIFF_EDITS,
  pairDiffLines,
  TOO_DIFFERENT_TO_COMPARE,
  TOO_LARGE_TO_COMPARE,
  type DiffRow,
} from "./pairDiffLines";

const same = (line: string): DiffRow => ({ left: line, right: line, type: "same" });

describe("pairDiffLines", () => {
  it.each<[string, string, string, DiffRow[]]>([
    ["two empty texts give no rows", "", "", []],
    ["identical texts are all unchanged", "a\nb\n", "a\nb\n", [same("a"), same("b")]],
    ["an added line", "a\n", "a\nb\n", [same("a"), { left: null, right: "b", type: "add" }]],
    ["a removed line not followed by an addition", "a\nb\nc\n", "a\nc\n", [same("a"), { left: "b", right: null, type: "del" }, same("c")]],
    [
      "two lines replaced by three pair by position",
      "keep\nold 1\nold 2\nend\n",
      "keep\nnew 1\nnew 2\nnew 3\nend\n",
      [
        same("keep"),
        { left: "old 1", right: "new 1", type: "change" },
        { left: "old 2", right: "new 2", type: "change" },
        { left: null, right: "new 3", type: "change" },
        same("end"),
      ],
    ],
    [
      "three lines replaced by one leave the right side empty",
      "x\ny\nz\n",
      "w\n",
      [
        { left: "x", right: "w", type: "change" },
        { left: "y", right: null, type: "change" },
        { left: "z", right: null, type: "change" },
      ],
    ],
    ["an empty line inside a part is kept", "a\n\nb\n", "a\n\nb\n", [same("a"), same(""), same("b")]],
  ])("%s", (_name, oldText, newText, rows) => {
    expect(pairDiffLines(oldText, newText)).toEqual(rows);
  });
});

const numbered = (count: number, line = (i: number) => `line ${i}`) => Array.from({ length: count }, (_, i) => line(i)).join("\n") + "\n";

describe("boundedDiffRows", () => {
  const atBound = numbered(MAX_COMPARED_LINES);
  it.each([
    ["two revisions within every bound give the rows of the line diff", atBound, atBound.replace("line 7\n", "line seven\n"), null],
    ["a revision of more lines than a comparison shows is too large", atBound, numbered(MAX_COMPARED_LINES + 1), TOO_LARGE_TO_COMPARE],
    ["so is one of few lines but more characters than a comparison reads", "a\n", "b".repeat(MAX_COMPARED_BYTES + 1), TOO_LARGE_TO_COMPARE],
    [
      "two revisions with more lines changed than a comparison works out differ too much",
      numbered(MAX_DIFF_EDITS, (i) => `old ${i}`),
      numbered(MAX_DIFF_EDITS, (i) => `new ${i}`),
      TOO_DIFFERENT_TO_COMPARE,
    ],
  ])("%s", (_name, oldText, newText, refusal) => {
    expect(boundedDiffRows(oldText, newText)).toEqual(refusal ?? pairDiffLines(oldText, newText));
  });
});
