import { createElement, memo, type ReactNode } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { createMarkdownComponents } from "../../ui/markdown";

const REMARK_PLUGINS = [remarkGfm];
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

/** Read-only GitHub-flavoured Markdown; raw HTML in the text stays text. */
export const KnowledgeMarkdown = memo(function KnowledgeMarkdown({ text }: { text: string }) {
  return (
    <div className="knowledge-markdown chat-markdown text-sm text-text-secondary [&_a]:text-text-primary [&_a]:decoration-accent">
      <Markdown remarkPlugins={REMARK_PLUGINS} components={COMPONENTS}>
        {text}
      </Markdown>
    </div>
  );
});
