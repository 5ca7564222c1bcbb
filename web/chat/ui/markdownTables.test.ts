// @vitest-environment node
import { describe, expect, it } from "vitest";

import { tableOf } from "./costlyReplies";
import { tableCells } from "./markdownTables";

describe("the cells a block's tables would render", () => {
  it.each([
    ["a 5,000-column table of two rows", tableOf(5_000, 2), 15_000],
    ["a small table with pipes at both ends", tableOf(3, 2), 9],
    ["a table without pipes at the ends", "a | b\n--- | :---:\nc | d\ne | f", 6],
    ["a one-column table", "| a |\n| - |\n| b |", 2],
    ["escaped pipes inside cells", "| a \\| b | c |\n| --- | --- |\n| d \\| e | f |", 4],
    ["a row holding more cells than the header", "| a | b |\n| - | - |\n| c | d | e | f |", 6],
    ["a row holding fewer cells than the header", "| a | b | c |\n| - | - | - |\n| d |", 6],
    ["a line without pipes right after the rows still joins the table", "| a | b |\n| - | - |\nlazy", 4],
    ["a table inside a quote", "> | a | b |\n> | - | - |\n> | c | d |", 4],
    ["two tables in one block", `${tableOf(2, 1)}\n\nbetween\n\n${tableOf(4, 1)}`, 12],
    ["a table written inside a fence", "```md\n" + tableOf(100, 50) + "\n```", 0],
    ["a table after a fence", "```\ncode | here\n```\n" + tableOf(2, 2), 6],
    ["a heading underlined with dashes", "Title\n-----\n\ntext | with | pipes", 0],
    ["a thematic break", "a\n\n---\n\nb", 0],
    ["prose with pipes", "run `a | b` then c | d", 0],
  ])("%s", (_name, block, cells) => {
    expect(tableCells(block)).toBe(cells);
  });
});
