// @vitest-environment node
import { describe, expect, it } from "vitest";

import { strikeRuns } from "./costlyReplies";
import { exceedsMarkdownNesting, MAX_EMPHASIS_RUNS } from "./markdownNesting";

const nestedList = (depth: number) => Array.from({ length: depth }, (_, i) => `${"  ".repeat(i)}- item`).join("\n");

describe("how deep a block may nest before it is shown as text", () => {
  it.each([
    ["3,000 nested quotes", ">".repeat(3000) + " deep", true],
    ["quotes spaced out over lines", Array.from({ length: 40 }, (_, i) => "> ".repeat(i + 1) + "x").join("\n"), true],
    ["a reply quoting a quote", "> > > what they said\n> > earlier", false],
    ["nested emphasis openers", "*a ".repeat(5000) + "b" + " a*".repeat(5000), true],
    ["a very long run of stars", "**".repeat(7500) + "x" + "**".repeat(7500), true],
    ["bold openers answered by underscore closers", "**a__".repeat(20_000), true],
    ["closers with nothing to close", "a** ".repeat(25_000), true],
    ["a paragraph of balanced bold and italics", "**bold** and __strong__ and *it* and _it_ ".repeat(200), false],
    ["2,000 balanced bold and italics in one paragraph", "**bold** and __strong__ and *it* and _it_ ".repeat(500), true],
    ["alternating stars and underscores", "*_".repeat(7500) + "x" + "_*".repeat(7500), true],
    ["nested link brackets", "[".repeat(500) + "x" + "](u)".repeat(500), true],
    ["3,000 list markers on one line", "- ".repeat(3000) + "x", true],
    ["10,000 starred markers on one line", "* ".repeat(10_000), true],
    ["numbered markers on one line", "1. ".repeat(200) + "x", true],
    ["quotes and lists mixed on one line", "> - ".repeat(100) + "x", true],
    ["marker lines that each open one level more", Array.from({ length: 40 }, (_, i) => "- ".repeat(i + 1) + "x").join("\n"), true],
    ["a list item holding a quote holding a list", "- > - x\n  > - y", false],
    ["a thematic break of spaced stars", "* * *", false],
    ["a list nested 30 levels", nestedList(30), false],
    ["a list nested 100 levels", nestedList(100), true],
    ["a long reply with plenty of bold words", "Some **bold** and _italic_ and ~~gone~~ words. ".repeat(300), false],
    ["1,200 emphasised words in one paragraph", "Some **bold** and _italic_ and ~~gone~~ words. ".repeat(400), true],
    ["a list of links", Array.from({ length: 200 }, (_, i) => `- [link ${i}](https://example.com/${i})`).join("\n"), false],
    ["Python keyword arguments inside a fence", "```py\n" + "f(**kwargs)\n".repeat(200) + "```", false],
    ["keyword arguments in inline code", "`**kwargs` ".repeat(200), false],
    ["a horizontal rule of underscores", "_".repeat(80), false],
    ["5,000 balanced strikethroughs", strikeRuns(5_000), true],
    ["strikethroughs just below the limit of runs", strikeRuns(MAX_EMPHASIS_RUNS / 2 - 1), false],
    ["strikethroughs at the limit of runs", strikeRuns(MAX_EMPHASIS_RUNS / 2), false],
    ["strikethroughs one past the limit of runs", `${strikeRuns(MAX_EMPHASIS_RUNS / 2)} ~~one more~~`, true],
    ["a list of more strikethroughs than a block may hold, one an item", Array.from({ length: MAX_EMPHASIS_RUNS / 2 + 1 }, () => "- ~~gone~~").join("\n"), true],
    ["the same strikethroughs written as code", "`~~gone~~` ".repeat(5_000), false],
  ])("%s", (_name, text, expected) => {
    expect(exceedsMarkdownNesting(text)).toBe(expected);
  });
});
