import { memo, useMemo } from "react";
import Markdown from "react-markdown";
import remarkGfm from "remark-gfm";

import type { MarkdownComponents } from "./markdownComponents";
import { splitMarkdownBlocks } from "./markdownBlocks";
import { exceedsMarkdownNesting } from "./markdownNesting";
import { rehypeStreamingCaret, remarkHardBreaks } from "./markdownPlugins";

const REMARK_PLUGINS = [remarkGfm];
const REMARK_PLUGINS_HARD_BREAKS = [remarkGfm, remarkHardBreaks];
const REHYPE_CARET = [rehypeStreamingCaret];

interface BlockProps {
  source: string;
  components?: MarkdownComponents;
  hardBreaks: boolean;
  caret: boolean;
}

// Re-rendered only when its own text or the overrides change, so a streaming
// reply parses and highlights just the block that is still growing.
const MarkdownBlock = memo(function MarkdownBlock({ source, components, hardBreaks, caret }: BlockProps) {
  if (exceedsMarkdownNesting(source)) {
    return (
      <p className="whitespace-pre-wrap break-words" data-testid="markdown-as-text">
        {source}
        {caret && <Caret />}
      </p>
    );
  }
  return (
    <Markdown
      remarkPlugins={hardBreaks ? REMARK_PLUGINS_HARD_BREAKS : REMARK_PLUGINS}
      rehypePlugins={caret ? REHYPE_CARET : undefined}
      components={components}
    >
      {source}
    </Markdown>
  );
});

const Caret = () => <span className="chat-streaming-caret" aria-hidden="true" data-testid="streaming-caret" />;

export interface ChatMarkdownProps {
  content: string;
  components?: MarkdownComponents;
  streaming?: boolean;
  /** Keeps every typed line break (a person's own message), not only Markdown's hard breaks. */
  hardBreaks?: boolean;
}

/** A message's Markdown (GitHub flavour, no raw HTML), with the caret after the last character while it streams. */
export const ChatMarkdown = memo(function ChatMarkdown({ content, components, streaming = false, hardBreaks = false }: ChatMarkdownProps) {
  const blocks = useMemo(() => splitMarkdownBlocks(content), [content]);
  return (
    <div className="chat-markdown">
      {blocks.map((block, i) => (
        <MarkdownBlock
          key={i}
          source={block}
          components={components}
          hardBreaks={hardBreaks}
          caret={streaming && i === blocks.length - 1}
        />
      ))}
      {streaming && blocks.length === 0 && <Caret />}
    </div>
  );
});
