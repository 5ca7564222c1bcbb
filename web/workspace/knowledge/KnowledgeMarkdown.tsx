import { createElement, memo, type ReactNode } from "react";
import type { Components } from "react-markdown";
import { ChatMarkdown, MAX_FORMATTED_CHARS, PlainText } from "../../chat/ui";
import { createMarkdownComponents } from "../../ui/markdown";

// Knowledge text is written by people and agents alike, so its links follow
// the chat's rule: web links open outside through the host, other schemes are inert.
// A document's headings sit below the page's and the section's own, so
// "# Title" becomes a third-level heading and the outline stays in order.
const HEADING_SHIFT = 2;
const headings = Object.fromEntries(
  [1, 2, 3, 4, 5, 6].map((level) => [
    `h${level}`,
    ({ children }: { children?: ReactNode }) => createElement(`h${Math.min(level + HEADING_SHIFT, 6)}`, { "data-level": level }, children),
  ]),
) as Components;
const COMPONENTS: Components = { ...createMarkdownComponents({ copyButton: false }), ...headings };

/** Text too long to format in any reasonable time, shown as it is. */
export function LargeText({ text }: { text: string }) {
  return (
    <div className="chat-markdown" data-testid="large-text">
      <p className="mb-1 text-xs text-text-muted">Large document shown as plain text.</p>
      <PlainText text={text} />
    </div>
  );
}

/**
 * Read-only GitHub-flavoured Markdown; raw HTML in the text stays text. It
 * is formatted as the chat formats a reply, a frame's worth at a time with
 * costly blocks left as text, so a long text never holds the window; past the
 * chat's bound for formatting it is shown as plain text.
 */
export const KnowledgeMarkdown = memo(function KnowledgeMarkdown({ text }: { text: string }) {
  return (
    <div className="knowledge-markdown text-sm text-text-secondary [&_a]:text-text-primary [&_a]:decoration-accent">
      {text.length > MAX_FORMATTED_CHARS ? <LargeText text={text} /> : <ChatMarkdown content={text} components={COMPONENTS} />}
    </div>
  );
});
