// @vitest-environment node
import { describe, expect, it } from "vitest";

import { strikeRuns, tableOf, termList } from "./costlyReplies";
import { markdownWork, MAX_BLOCK_WORK } from "./markdownWork";

const lines = (count: number, line: (i: number) => string) => Array.from({ length: count }, (_, i) => line(i)).join("\n");

describe("the work a block would cost to format", () => {
  it.each([
    ["a paragraph of prose", "The change moves the check before the parse, so a reply is measured once. ".repeat(20)],
    ["a 300-cell table", tableOf(10, 29)],
    ["a table at the limit of cells", tableOf(10, 49)],
    ["500 strikethroughs", strikeRuns(500)],
    ["a list of 100 links", lines(100, (i) => `- [link ${i}](https://example.com/${i})`)],
    ["a paragraph with 100 links", "[a](b) ".repeat(100)],
    ["60 headings", lines(60, (i) => `## Heading ${i}`)],
    ["a 19 KB code block", "```ts\n" + "const value = compute(input, options);\n".repeat(480) + "```"],
    ["1,000 closing brackets", "a]".repeat(1_000)],
  ])("%s is within the bound", (_name, block) => {
    expect(markdownWork(block)).toBeLessThanOrEqual(MAX_BLOCK_WORK);
  });

  it.each([
    ["60 KB of closing brackets", "a]".repeat(30_000)],
    ["33,000 links on one line", "[a](b)".repeat(33_000)],
    ["a paragraph of 1,000 links", "[a](b) ".repeat(1_000)],
    ["20,000 headings", lines(20_000, (i) => `# h${i % 10}`)],
    ["2,000 lines of pipes", "a | b\n".repeat(2_000)],
    ["5,000 entities", "&amp; ".repeat(5_000)],
    ["5,000 web addresses", "https://example.com/a ".repeat(5_000)],
    ["5,000 code spans", "`c` ".repeat(5_000)],
    ["a list of 350 terms", termList(350)],
    ["a 5,000-column table", tableOf(5_000, 2)],
    ["3,000 nested quotes", ">".repeat(3_000) + " deep"],
  ])("%s is past the bound", (_name, block) => {
    expect(markdownWork(block)).toBeGreaterThan(MAX_BLOCK_WORK);
  });

  it("grows faster than the text with closing brackets, which the parser looks back over", () => {
    const brackets = (count: number) => markdownWork("a]".repeat(count));
    expect(brackets(4_000) - brackets(2_000)).toBeGreaterThan(2 * (brackets(2_000) - brackets(1_000)));
    expect(markdownWork("a)".repeat(1_500))).toBeLessThan(MAX_BLOCK_WORK / 10);
  });

  it("counts a fence's lines as code, not as the Markdown they look like", () => {
    const markdown = lines(400, (i) => `- [**item ${i}**](https://example.com/${i})`);
    expect(markdownWork(markdown)).toBeGreaterThan(MAX_BLOCK_WORK);
    expect(markdownWork("```md\n" + markdown + "\n```")).toBeLessThan(MAX_BLOCK_WORK);
  });
});
