import { render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { ChatMarkdown, MAX_FORMATTED_CHARS } from "./ChatMarkdown";
import { createMarkdownComponents } from "../../ui/markdown/markdownComponents";
import { strikeRuns, tableOf } from "./costlyReplies";
import { MAX_EMPHASIS_RUNS } from "./markdownNesting";
import { MAX_TABLE_CELLS } from "./markdownTables";
import { AWKWARD_REPLIES, everyPrefix } from "./streamedReplies";

const components = createMarkdownComponents({ onNavigate: () => {} });
const oneShot = (reply: string) => render(<ChatMarkdown content={reply} components={components} />).container.innerHTML;

describe("ChatMarkdown while a reply streams", () => {
  it.each(Object.entries(AWKWARD_REPLIES))("ends as the one-shot rendering of %s, one character at a time", (_, reply) => {
    const expected = oneShot(reply);
    const streamed = render(<ChatMarkdown content="" components={components} streaming />);
    for (const prefix of everyPrefix(reply)) streamed.rerender(<ChatMarkdown content={prefix} components={components} streaming />);
    streamed.rerender(<ChatMarkdown content={reply} components={components} />);
    expect(streamed.container.innerHTML).toBe(expected);
  });

  it.each([
    ["a fence still open", "```ts\nconst a = 1;\n"],
    ["a fence closed as the last block", "```ts\nconst a = 1;\n```"],
  ])("shows the code of %s plain, and highlights it once the reply ends", async (_, reply) => {
    const { container, rerender } = render(<ChatMarkdown content={reply} components={components} streaming />);
    expect(container.querySelector("code")?.textContent).toContain("const a = 1;");
    expect(container.querySelector(".token")).toBeNull();
    rerender(<ChatMarkdown content={reply} components={components} />);
    await waitFor(() => expect(container.querySelector(".token")).not.toBeNull());
  });

  it("keeps the caret after the last character and drops it at the end", () => {
    const { container, rerender } = render(<ChatMarkdown content={"one\n\ntwo"} components={components} streaming />);
    expect(container.querySelectorAll('[data-testid="streaming-caret"]')).toHaveLength(1);
    expect(container.querySelector('[data-testid="streaming-caret"]')?.parentElement?.textContent).toBe("two");
    rerender(<ChatMarkdown content={"one\n\ntwo"} components={components} />);
    expect(container.querySelector('[data-testid="streaming-caret"]')).toBeNull();
  });
});

describe("ChatMarkdown of a very long message", () => {
  it("shows it as text in parts that hold all of it, while it streams and once it is complete", () => {
    const long = `${"plain words and **stars** ".repeat(Math.ceil(MAX_FORMATTED_CHARS / 26))}\n\n**the end**`;
    const view = render(<ChatMarkdown content={long} components={components} streaming />);
    for (const streaming of [true, false]) {
      view.rerender(<ChatMarkdown content={long} components={components} streaming={streaming} />);
      const text = screen.getByTestId("message-as-long-text");
      expect(text.querySelectorAll(".chat-plain-part").length).toBeGreaterThan(1);
      expect(Array.from(text.querySelectorAll(".chat-plain-part"), (part) => part.textContent).join("")).toBe(long);
      expect(text.querySelector("strong")).toBeNull();
      expect(screen.queryByRole("button")).toBeNull();
    }
  });
});

describe("ChatMarkdown of tables and strikethrough costly to format", () => {
  // Rows of 10 cells with a header row of 10: MAX_TABLE_CELLS / 10 - 1 rows fill the limit exactly.
  const rowsAtLimit = MAX_TABLE_CELLS / 10 - 1;
  it.each([
    ["a table below the limit of cells", "a table", tableOf(10, rowsAtLimit - 1)],
    ["a table at the limit of cells", "a table", tableOf(10, rowsAtLimit)],
    ["a table one row past the limit of cells", "text", tableOf(10, rowsAtLimit + 1)],
    ["a 5,000-column table", "text", tableOf(5_000, 2)],
    ["strikethroughs at the limit of runs", "formatted", strikeRuns(MAX_EMPHASIS_RUNS / 2)],
    ["5,000 strikethroughs", "text", strikeRuns(5_000)],
  ])("shows %s as %s, and the rest of the reply formatted", (_name, shown, block) => {
    const { container } = render(<ChatMarkdown content={`**Before**\n\n${block}\n\n**After**`} components={components} />);
    expect(Array.from(container.querySelectorAll("strong"), (s) => s.textContent)).toEqual(["Before", "After"]);
    const asText = screen.queryByTestId("markdown-as-text");
    if (shown === "text") {
      expect(asText?.textContent).toBe(block);
      expect(container.querySelector("table, del")).toBeNull();
    } else {
      expect(asText).toBeNull();
    }
    if (shown === "a table") expect(container.querySelector(".chat-table-scroll > table")).not.toBeNull();
    if (shown === "formatted") expect(container.querySelectorAll("del")).toHaveLength(MAX_EMPHASIS_RUNS / 2);
  });
});
