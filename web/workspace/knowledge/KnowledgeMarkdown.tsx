import { memo } from "react";
import Markdown from "react-markdown";
import remarkGfm from "remark-gfm";
import { createMarkdownComponents } from "../../chat/ui";

const REMARK_PLUGINS = [remarkGfm];
// Knowledge text is written by people and agents alike, so its links follow
// the chat's rule: web links open outside through the host, other schemes are inert.
const COMPONENTS = createMarkdownComponents({ copyButton: false });

/** Read-only GitHub-flavoured Markdown; raw HTML in the text stays text. */
export const KnowledgeMarkdown = memo(function KnowledgeMarkdown({ text }: { text: string }) {
  return (
    <div className="knowledge-markdown chat-markdown text-sm text-text-secondary">
      <Markdown remarkPlugins={REMARK_PLUGINS} components={COMPONENTS}>
        {text}
      </Markdown>
    </div>
  );
});
