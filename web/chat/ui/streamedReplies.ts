// Replies whose block boundaries are easy to get wrong while they stream, shared by the splitter and render tests.

export const AWKWARD_REPLIES: Record<string, string> = {
  "fenced code with blank lines": "Before.\n\n```ts\nconst a = 1;\n\n\nconst b = `x`;\n```\n\nAfter the fence.",
  "tilde fence holding a backtick fence": "~~~\n```\nnot closed here\n```\n~~~\n\nDone.",
  "link across a paragraph": "See [the guide](https://example.com/guide) first.\n\nThen [another](https://example.com/b \"title\").",
  "list items split by blank lines": "Steps:\n\n- one\n\n- two\n\n10. ten\n11. eleven\n\nEnd.",
  "list with an indented continuation": "- item\n\n  more of the item\n\nnext paragraph",
  "table rows": "| a | b |\n|---|---|\n| 1 | [x](https://example.com) |\n| 2 | `y` |\n\nBelow the table.",
  "reference definition at the end": "Read [the docs][d].\n\nMore text.\n\n[d]: https://example.com/docs",
  "headings and a quote": "# Title\n\n> quoted\n> still quoted\n\n## Second\n\ntext",
  "more blocks than a settled group holds": Array.from({ length: 20 }, (_, i) => (i === 15 ? "```\nat the group's end\n```" : `Block ${i}.`)).join("\n\n"),
};

/** Every split of the text into prefixes, one character further each time. */
export function everyPrefix(text: string): string[] {
  return Array.from({ length: text.length + 1 }, (_, i) => text.slice(0, i));
}
