import { render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { ChatMarkdown, MAX_FORMATTED_CHARS } from "./ChatMarkdown";
import { untilFormatted } from "../testing/formatted";
import { createMarkdownComponents } from "../../ui/markdown/markdownComponents";
import { REPLIES_OF_BLOCKS_UNDER_THE_BOUND, strikeRuns, tableOf } from "./costlyReplies";
import { MAX_TABLE_CELLS } from "./markdownTables";
import { AWKWARD_REPLIES, everyPrefix } from "./streamedReplies";

const components = createMarkdownComponents({ onNavigate: () => {} });

async function oneShot(reply: string): Promise<string> {
  const { container, unmount } = render(<ChatMarkdown content={reply} components={components} />);
  await untilFormatted();
  const html = container.innerHTML;
  unmount();
  return html;
}

describe("ChatMarkdown while a reply streams", () => {
  it.each(Object.entries(AWKWARD_REPLIES))("ends as the one-shot rendering of %s, one character at a time", async (_, reply) => {
    const expected = await oneShot(reply);
    const streamed = render(<ChatMarkdown content="" components={components} streaming />);
    for (const prefix of everyPrefix(reply)) streamed.rerender(<ChatMarkdown content={prefix} components={components} streaming />);
    streamed.rerender(<ChatMarkdown content={reply} components={components} />);
    await untilFormatted();
    expect(streamed.container.innerHTML).toBe(expected);
  });

  it.each([
    ["a fence still open", "```ts\nconst a = 1;\n"],
    ["a fence closed as the last block", "```ts\nconst a = 1;\n```"],
  ])("shows the code of %s plain, and highlights it once the reply ends", async (_, reply) => {
    const { container, rerender } = render(<ChatMarkdown content={reply} components={components} streaming />);
    await untilFormatted();
    expect(container.querySelector("code")?.textContent).toContain("const a = 1;");
    expect(container.querySelector(".token")).toBeNull();
    rerender(<ChatMarkdown content={reply} components={components} />);
    await waitFor(() => expect(container.querySelector(".token")).not.toBeNull());
  });

  it("keeps the caret after the last character and drops it at the end", async () => {
    const { container, rerender } = render(<ChatMarkdown content={"one\n\ntwo"} components={components} streaming />);
    await untilFormatted();
    expect(container.querySelectorAll('[data-testid="streaming-caret"]')).toHaveLength(1);
    expect(container.querySelector('[data-testid="streaming-caret"]')?.parentElement?.textContent).toBe("two");
    rerender(<ChatMarkdown content={"one\n\ntwo"} components={components} />);
    await untilFormatted();
    expect(container.querySelector('[data-testid="streaming-caret"]')).toBeNull();
  });
});

describe("ChatMarkdown of a long reply", () => {
  it("formats it a frame's work at a time, showing the text of what waits, until all of it is formatted", async () => {
    const paragraphs = Array.from({ length: 400 }, (_, i) => `Paragraph ${i} has a **bold ${i}** word, a [link](https://example.com/${i}) and \`code\`.`);
    const { container } = render(<ChatMarkdown content={paragraphs.join("\n\n")} components={components} />);
    expect(screen.getAllByTestId("markdown-waiting").length).toBeGreaterThan(0);
    const formatted = new Set(Array.from(container.querySelectorAll("strong"), (s) => s.textContent));
    expect(formatted.size).toBeGreaterThan(0);
    // Every paragraph is on the page from the start: formatted, or as written while it waits.
    const text = container.textContent ?? "";
    expect(paragraphs.filter((paragraph, i) => !formatted.has(`bold ${i}`) && !text.includes(paragraph))).toEqual([]);
    await untilFormatted();
    expect(Array.from(container.querySelectorAll("strong"), (s) => s.textContent)).toEqual(paragraphs.map((_, i) => `bold ${i}`));
    expect(screen.queryByTestId("markdown-waiting")).toBeNull();
  });
});

describe("ChatMarkdown of a very long message", () => {
  it.each([
    ["long paragraphs", `${"plain words and **stars** ".repeat(Math.ceil(MAX_FORMATTED_CHARS / 26))}\n\n**the end**`],
    ["many short lines", "a short line\n".repeat(Math.ceil(MAX_FORMATTED_CHARS / 13) + 1)],
  ])("shows one of %s as text in parts that hold all of it, while it streams and once it is complete", (_, long) => {
    const view = render(<ChatMarkdown content={long} components={components} streaming />);
    for (const streaming of [true, false]) {
      view.rerender(<ChatMarkdown content={long} components={components} streaming={streaming} />);
      const text = screen.getByTestId("message-as-long-text");
      const parts = Array.from(text.querySelectorAll(".chat-plain-part"), (part) => part.textContent ?? "");
      expect(parts.length).toBeGreaterThan(1);
      expect(parts.join("")).toBe(long);
      // A part of short lines stays short enough to lay out in a moment; a part never ends inside a word.
      expect(Math.max(...parts.map((part) => part.split("\n").length - 1))).toBeLessThanOrEqual(200);
      expect(parts.slice(0, -1).filter((part) => !/\s$/.test(part))).toEqual([]);
      expect(text.querySelector("strong")).toBeNull();
      expect(screen.queryByRole("button")).toBeNull();
    }
  });

  it("guesses each part of one long line at the rows it wraps to until it is laid out, so only the parts in view are laid out", () => {
    const line = "x".repeat(MAX_FORMATTED_CHARS * 2);
    render(<ChatMarkdown content={line} components={components} />);
    const parts = Array.from(screen.getByTestId("message-as-long-text").querySelectorAll<HTMLElement>(".chat-plain-part"));
    expect(parts.map((part) => part.textContent).join("")).toBe(line);
    for (const part of parts) {
      const guessedEm = Number(part.style.containIntrinsicSize.match(/auto ([\d.]+)em/)?.[1]);
      // Rows of at least 80 characters, each 1.5em high.
      expect(guessedEm).toBeGreaterThanOrEqual(((part.textContent?.length ?? 0) / 80) * 1.5);
    }
  });
});

describe("ChatMarkdown of blocks costly to format", () => {
  // Rows of 10 cells with a header row of 10: MAX_TABLE_CELLS / 10 - 1 rows fill the limit exactly.
  const rowsAtLimit = MAX_TABLE_CELLS / 10 - 1;
  it.each([
    ["a table at the limit of cells", "a table", tableOf(10, rowsAtLimit)],
    ["a table one row past the limit of cells", "text", tableOf(10, rowsAtLimit + 1)],
    ["a 5,000-column table", "text", tableOf(5_000, 2)],
    ["500 strikethroughs", "formatted", strikeRuns(500)],
    ["5,000 strikethroughs", "text", strikeRuns(5_000)],
    ["a paragraph of 1,000 links", "text", "[a](b) ".repeat(1_000).trimEnd()],
    ["2,000 headings", "text", Array.from({ length: 2_000 }, (_, i) => `# h${i}`).join("\n")],
    ["1,500 closing brackets", "text", "a]".repeat(1_500)],
  ])("shows %s as %s, and the rest of the reply formatted", async (_name, shown, block) => {
    const { container } = render(<ChatMarkdown content={`**Before**\n\n${block}\n\n**After**`} components={components} />);
    await untilFormatted();
    expect(Array.from(container.querySelectorAll("strong"), (s) => s.textContent)).toEqual(["Before", "After"]);
    const asText = screen.queryByTestId("markdown-as-text");
    if (shown === "text") {
      expect(asText?.textContent).toBe(block);
      expect(screen.getByText("Large block shown as plain text.")).toBeInTheDocument();
      expect(container.querySelector("table, del")).toBeNull();
    } else {
      expect(asText).toBeNull();
    }
    if (shown === "a table") expect(container.querySelector(".chat-table-scroll > table")).not.toBeNull();
    if (shown === "formatted") expect(container.querySelectorAll("del")).toHaveLength(500);
  });

  it("lines up a table shown as text in the monospace font; other text keeps the reply's font", async () => {
    render(<ChatMarkdown content={`${tableOf(1_000, 2)}\n\n${strikeRuns(5_000)}`} components={components} />);
    await untilFormatted();
    const [table, struck] = screen.getAllByTestId("markdown-as-text");
    expect(table).toHaveClass("font-mono");
    expect(struck).not.toHaveClass("font-mono");
  });
});

describe("ChatMarkdown of a reply whose blocks are each within the bounds, but not all of them together", () => {
  const chunks = (text: string, size: number) => Array.from({ length: Math.ceil(text.length / size) }, (_, i) => text.slice(0, (i + 1) * size));

  it.each(Object.entries(REPLIES_OF_BLOCKS_UNDER_THE_BOUND))("shows every table and list of %s, at once and streamed", async (_, { text, tables, lists }) => {
    const view = render(<ChatMarkdown content="" components={components} streaming />);
    for (const prefix of chunks(text, 700)) view.rerender(<ChatMarkdown content={prefix} components={components} streaming />);
    view.rerender(<ChatMarkdown content={text} components={components} />);
    const once = render(<ChatMarkdown content={text} components={components} />);
    for (const { container } of [view, once]) {
      await untilFormatted();
      expect(container.querySelector('[data-testid="markdown-as-text"]')).toBeNull();
      expect(container.querySelectorAll("table")).toHaveLength(tables);
      // A long list is formatted in parts that go on from each other.
      expect(container.querySelectorAll("ul:not(.chat-list-continued)")).toHaveLength(lists);
    }
    expect(view.container.innerHTML).toBe(once.container.innerHTML);
  });

  it("shows a long list formatted in parts as one list: every item, numbered on from the part before", async () => {
    const list = Array.from({ length: 400 }, (_, i) => `1. **step ${i + 1}**: what happens then`).join("\n");
    const { container } = render(<ChatMarkdown content={`${list}\n\nDone.`} components={components} />);
    await untilFormatted();
    const lists = Array.from(container.querySelectorAll("ol"));
    expect(lists.length).toBeGreaterThan(1);
    const numbers = lists.flatMap((ol) => Array.from(ol.children, (_, i) => ol.start + i));
    expect(numbers).toEqual(Array.from({ length: 400 }, (_, i) => i + 1));
    expect(Array.from(container.querySelectorAll("li strong"), (s) => s.textContent)).toEqual(Array.from({ length: 400 }, (_, i) => `step ${i + 1}`));
    expect(lists.map((ol) => [ol.classList.contains("chat-list-continued"), ol.classList.contains("chat-list-continues")])).toEqual(
      lists.map((_, i) => [i > 0, i < lists.length - 1]),
    );
  });
});
