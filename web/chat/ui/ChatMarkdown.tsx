import { memo, useMemo, useRef } from "react";
import Markdown from "react-markdown";
import remarkGfm from "remark-gfm";

import { StillStreamingCode } from "../../ui/markdown/CodeBlock";
import type { MarkdownComponents } from "../../ui/markdown/markdownComponents";
import { createBlockSplitter, SETTLED_CHUNK_SIZE } from "./markdownBlocks";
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

interface SettledProps {
  blocks: readonly string[];
  components?: MarkdownComponents;
  hardBreaks: boolean;
}

// A group of blocks that no later text changes, parsed as one text: setting
// up the parser costs more than a short block's parse, and while a long reply
// streams React compares one group instead of each of its blocks. A group
// with a block too deeply nested keeps the others apart from it.
const SettledBlocks = memo(function SettledBlocks({ blocks, components, hardBreaks }: SettledProps) {
  const rendered = blocks.some(exceedsMarkdownNesting) ? (
    blocks.map((block, i) => <MarkdownBlock key={i} source={block} components={components} hardBreaks={hardBreaks} caret={false} />)
  ) : (
    <MarkdownBlock source={blocks.join("\n\n")} components={components} hardBreaks={hardBreaks} caret={false} />
  );
  // Boxed, and once full marked so the browser may skip the box while it is
  // off screen: a delta then lays out the end of a long reply, not all of it.
  // The newest blocks are never skipped, so they never wait a frame to show.
  const full = blocks.length >= SETTLED_CHUNK_SIZE;
  return <div className={full ? "chat-markdown-settled chat-markdown-skippable" : "chat-markdown-settled"}>{rendered}</div>;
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
  const splitter = useRef<ReturnType<typeof createBlockSplitter> | null>(null);
  splitter.current ??= createBlockSplitter();
  const split = splitter.current;
  const { settled, open } = useMemo(() => split(content), [split, content]);
  const empty = settled.length === 0 && open.length === 0;
  return (
    <div className="chat-markdown">
      {settled.map((blocks, i) => (
        <SettledBlocks key={`s${i}`} blocks={blocks} components={components} hardBreaks={hardBreaks} />
      ))}
      <StillStreamingCode value={streaming}>
        {open.map((block, i) => (
          <MarkdownBlock
            key={`o${i}`}
            source={block}
            components={components}
            hardBreaks={hardBreaks}
            caret={streaming && i === open.length - 1}
          />
        ))}
      </StillStreamingCode>
      {streaming && empty && <Caret />}
    </div>
  );
});
