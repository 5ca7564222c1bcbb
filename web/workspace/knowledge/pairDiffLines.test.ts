// @vitest-environment node
import { describe, expect, it } from "vitest";
import { pairDiffLines, type DiffRow } from "./pairDiffLines";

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
