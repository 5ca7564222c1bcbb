import { memo, useMemo } from "react";
import Markdown from "react-markdown";
import remarkGfm from "remark-gfm";

import type { MarkdownComponents } from "./markdownComponents";
import { splitMarkdownBlocks } from "./markdownBlocks";

const REMARK_PLUGINS = [remarkGfm];

interface BlockProps {
  source: string;
  components?: MarkdownComponents;
}

// Re-rendered only when its own text or the overrides change, so a streaming
// reply parses and highlights just the block that is still growing.
const MarkdownBlock = memo(function MarkdownBlock({ source, components }: BlockProps) {
  return (
    <Markdown remarkPlugins={REMARK_PLUGINS} components={components}>
      {source}
    </Markdown>
  );
});

export interface ChatMarkdownProps {
  content: string;
  components?: MarkdownComponents;
  streaming?: boolean;
}

/** A message's Markdown (GitHub flavour, no raw HTML), with the caret while it streams. */
export const ChatMarkdown = memo(function ChatMarkdown({ content, components, streaming }: ChatMarkdownProps) {
  const blocks = useMemo(() => splitMarkdownBlocks(content), [content]);
  return (
    <div className="chat-markdown">
      {blocks.map((block, i) => (
        <MarkdownBlock key={i} source={block} components={components} />
      ))}
      {streaming && <span className="chat-streaming-caret" aria-hidden="true" data-testid="streaming-caret" />}
    </div>
  );
});
