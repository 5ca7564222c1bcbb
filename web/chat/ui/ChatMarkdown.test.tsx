import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { ChatMarkdown, MAX_FORMATTED_CHARS } from "./ChatMarkdown";
import { createMarkdownComponents } from "../../ui/markdown/markdownComponents";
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
  ])("shows the code of %s plain, and highlights it once the reply ends", (_, reply) => {
    const { container, rerender } = render(<ChatMarkdown content={reply} components={components} streaming />);
    expect(container.querySelector("code")?.textContent).toContain("const a = 1;");
    expect(container.querySelector(".token")).toBeNull();
    rerender(<ChatMarkdown content={reply} components={components} />);
    expect(container.querySelector(".token")).not.toBeNull();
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
  it("shows it as text in parts that hold all of it, formatted only when asked and once it is complete", () => {
    const long = `${"plain words and **stars** ".repeat(Math.ceil(MAX_FORMATTED_CHARS / 26))}\n\n**the end**`;
    const view = render(<ChatMarkdown content={long} components={components} streaming />);
    const text = screen.getByTestId("message-as-long-text");
    expect(text.querySelectorAll(".chat-plain-part").length).toBeGreaterThan(1);
    expect(Array.from(text.querySelectorAll(".chat-plain-part"), (part) => part.textContent).join("")).toBe(long);
    expect(text.querySelector("strong")).toBeNull();
    expect(screen.queryByRole("button", { name: "Show as formatted" })).toBeNull();

    view.rerender(<ChatMarkdown content={long} components={components} />);
    fireEvent.click(screen.getByRole("button", { name: "Show as formatted" }));
    expect(screen.queryByTestId("message-as-long-text")).toBeNull();
    expect(screen.getByText("the end").tagName).toBe("STRONG");
  });
});
