// @vitest-environment node
import { describe, expect, it } from "vitest";

import { FRAME_WORK } from "../../ui/markdown/formatBudget";
import { strikeRuns, tableOf, termList } from "./costlyReplies";
import { formattingPieces } from "./markdownPieces";
import { markdownWork, TEXT_SETUP } from "./markdownWork";

const numbered = (count: number, marker: (i: number) => string) =>
  Array.from({ length: count }, (_, i) => `${marker(i)} **step ${i + 1}**: what happens then`).join("\n");
const itemsOf = (source: string) => source.split("\n").filter((line) => /^(?:[-*+]|\d+[.)]) /.test(line));

describe("formattingPieces", () => {
  it("joins small neighbours into pieces of at most a frame's work, in order", () => {
    const blocks = Array.from({ length: 600 }, (_, i) => `Paragraph ${i} with **bold** and [a link](https://example.com/${i}).`);
    const pieces = formattingPieces(blocks);
    expect(pieces.length).toBeGreaterThan(1);
    expect(pieces.every((piece) => !piece.asText && piece.work <= FRAME_WORK)).toBe(true);
    expect(pieces.map((piece) => piece.source).join("\n\n")).toBe(blocks.join("\n\n"));
  });

  it.each([
    ["a short block", ["ok"]],
    ["short blocks joined into one piece", ["Hi", "**there**", "- a\n- b"]],
  ])("charges %s the parser's setup once, on top of the blocks' own work", (_, blocks) => {
    const [piece, ...others] = formattingPieces(blocks);
    expect(others).toEqual([]);
    expect(piece.work).toBeCloseTo(TEXT_SETUP + blocks.reduce((sum, block) => sum + markdownWork(block), 0));
  });

  it("shows a block the same way whatever its neighbours", () => {
    const blocks = [tableOf(10, 29), tableOf(10, 29), strikeRuns(5_000), tableOf(10, 19), "closing words"];
    const alone = blocks.map((block) => formattingPieces([block]));
    const together = formattingPieces(blocks);
    for (const [i, block] of blocks.entries()) {
      const piece = together.find((p) => p.source.includes(block))!;
      expect(piece.asText, `block ${i}`).toBe(alone[i][0].asText);
    }
    expect(together.filter((piece) => piece.asText).map((piece) => piece.source)).toEqual([strikeRuns(5_000)]);
  });

  it.each([
    ["bullets", termList(400)],
    ["numbers written in order", numbered(400, (i) => `${i + 1}.`)],
    ["every item numbered one", numbered(400, () => "1.")],
    ["a list starting at 7 with nested items", numbered(300, (i) => `${i + 7})`).replace(/\n/g, "\n   - nested detail\n")],
  ])("cuts a long list of %s between its items into parts that each fit a frame", (_, list) => {
    const pieces = formattingPieces([list]);
    expect(pieces.length).toBeGreaterThan(1);
    expect(pieces.every((piece) => !piece.asText && piece.work <= FRAME_WORK)).toBe(true);
    expect(pieces.map((piece) => [piece.continuesList, piece.listContinues])).toEqual(
      pieces.map((_, i) => [i > 0, i < pieces.length - 1]),
    );
    // Every item once, in order; an ordered part goes on numbering where the one before stopped.
    const items = pieces.flatMap((piece) => itemsOf(piece.source));
    expect(items.map((item) => item.replace(/^\d+/, "#"))).toEqual(itemsOf(list).map((item) => item.replace(/^\d+/, "#")));
    const first = itemsOf(list)[0].match(/^\d+/);
    if (first) {
      let index = 0;
      for (const piece of pieces) {
        expect(Number(itemsOf(piece.source)[0].match(/^\d+/)![0])).toBe(index === 0 ? Number(first[0]) : Number(first[0]) + index);
        index += itemsOf(piece.source).length;
      }
    }
  });

  it.each([
    ["a loose list", termList(400).replace(/\n/g, "\n\n")],
    ["a list holding fenced code", `${termList(400)}\n  \`\`\`\n  code\n  \`\`\``],
    ["a list that changes its marker", `${termList(200)}\n${termList(200).replace(/^-/gm, "*")}`],
    ["a list with an item past the bound", `- first\n- ${"[a](b) ".repeat(2_000)}`],
  ])("keeps %s whole, shown as text when it is past the bound", (_, list) => {
    expect(formattingPieces([list])).toEqual([expect.objectContaining({ source: list, asText: true })]);
  });
});
