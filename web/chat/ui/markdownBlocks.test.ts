// @vitest-environment node
import { describe, expect, it } from "vitest";

import { createBlockSplitter, SETTLED_CHUNK_SIZE, splitMarkdownBlocks } from "./markdownBlocks";
import { AWKWARD_REPLIES, everyPrefix } from "./streamedReplies";

const flatten = ({ settled, open }: ReturnType<ReturnType<typeof createBlockSplitter>>) => [...settled.flat(), ...open];

describe("splitMarkdownBlocks", () => {
  it.each([
    ["paragraphs", "a\n\nb", ["a", "b"]],
    ["blank lines inside a fence", "```\nx\n\ny\n```\n\nz", ["```\nx\n\ny\n```", "z"]],
    ["items of one list", "- a\n\n- b", ["- a\n\n- b"]],
    ["an indented continuation", "- a\n\n  b\n\nc", ["- a\n\n  b", "c"]],
    ["a reference definition keeps the text whole", "[x][d]\n\n[d]: https://e.com", ["[x][d]\n\n[d]: https://e.com"]],
  ])("%s", (_, text, blocks) => {
    expect(splitMarkdownBlocks(text)).toEqual(blocks);
  });
});

describe("createBlockSplitter", () => {
  it.each(Object.entries(AWKWARD_REPLIES))("gives the one-shot split at every length of %s", (_, reply) => {
    const split = createBlockSplitter();
    for (const prefix of everyPrefix(reply)) expect(flatten(split(prefix)), JSON.stringify(prefix)).toEqual(splitMarkdownBlocks(prefix));
  });

  it("never settles a block whose end a half-typed line could still undo", () => {
    const split = createBlockSplitter();
    split("- a\n\n1");
    // "1" may yet become "1. b", another item of the list.
    expect(split("- a\n\n1").settled).toEqual([]);
    expect(flatten(split("- a\n\n1. b"))).toEqual(["- a\n\n1. b"]);
  });

  it("keeps full groups of settled blocks as they were while the text grows", () => {
    const split = createBlockSplitter();
    const paragraphs = Array.from({ length: SETTLED_CHUNK_SIZE * 2 + 3 }, (_, i) => `p${i}`);
    const first = split(paragraphs.join("\n\n"));
    const later = split(`${paragraphs.join("\n\n")}\n\nmore\n\nand more`);
    expect(later.settled[0]).toBe(first.settled[0]);
    expect(later.settled[1]).toBe(first.settled[1]);
    expect(flatten(later)).toEqual([...paragraphs, "more", "and more"]);
  });

  it("starts again on a text that does not extend the last one", () => {
    const split = createBlockSplitter();
    split("one\n\ntwo\n\nthree");
    expect(flatten(split("other\n\ntext"))).toEqual(["other", "text"]);
  });
});

describe("splitMarkdownBlocks", () => {
  it.each([
    ["paragraphs", "one\n\ntwo\n\n\nthree", ["one", "two", "three"]],
    ["a fence keeps its blank lines", "before\n\n```js\na\n\nb\n```\n\nafter", ["before", "```js\na\n\nb\n```", "after"]],
    ["an unclosed fence runs to the end", "```\ncode\n\nmore", ["```\ncode\n\nmore"]],
    ["a loose list stays one list", "- a\n\n- b\n\n1. c", ["- a\n\n- b\n\n1. c"]],
    ["an indented continuation stays", "- item\n\n  more of it\n\nnext", ["- item\n\n  more of it", "next"]],
    ["a table is one block", "| a | b |\n|---|---|\n| 1 | 2 |\n\nend", ["| a | b |\n|---|---|\n| 1 | 2 |", "end"]],
    ["reference definitions keep the text whole", "see [x]\n\n[x]: https://example.com", ["see [x]\n\n[x]: https://example.com"]],
  ])("%s", (_name, text, blocks) => expect(splitMarkdownBlocks(text)).toEqual(blocks));
});
