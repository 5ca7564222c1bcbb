import { memo, useMemo, useRef } from "react";
import Markdown from "react-markdown";
import remarkGfm from "remark-gfm";

import { StillStreamingCode } from "../../ui/markdown/CodeBlock";
import type { MarkdownComponents } from "../../ui/markdown/markdownComponents";
import { createBlockSplitter, SETTLED_CHUNK_SIZE } from "./markdownBlocks";
import { exceedsMarkdownNesting } from "./markdownNesting";
import { rehypeScrollingTables, rehypeStreamingCaret, remarkHardBreaks } from "./markdownPlugins";
import { MAX_TABLE_CELLS, tableCells } from "./markdownTables";

const REMARK_PLUGINS = [remarkGfm];
const REMARK_PLUGINS_HARD_BREAKS = [remarkGfm, remarkHardBreaks];
const REHYPE_PLUGINS = [rehypeScrollingTables];
const REHYPE_PLUGINS_CARET = [rehypeScrollingTables, rehypeStreamingCaret];

/** Whether a block would cost the parser or the layout too much, and is better shown as text. */
const tooCostlyToFormat = (block: string) => exceedsMarkdownNesting(block) || tableCells(block) > MAX_TABLE_CELLS;

interface BlockProps {
  source: string;
  components?: MarkdownComponents;
  hardBreaks: boolean;
  caret: boolean;
}

// Re-rendered only when its own text or the overrides change, so a streaming
// reply parses and highlights just the block that is still growing.
const MarkdownBlock = memo(function MarkdownBlock({ source, components, hardBreaks, caret }: BlockProps) {
  if (tooCostlyToFormat(source)) {
    return (
      <p className="whitespace-pre-wrap [overflow-wrap:anywhere]" data-testid="markdown-as-text">
        {source}
        {caret && <Caret />}
      </p>
    );
  }
  return (
    <Markdown
      remarkPlugins={hardBreaks ? REMARK_PLUGINS_HARD_BREAKS : REMARK_PLUGINS}
      rehypePlugins={caret ? REHYPE_PLUGINS_CARET : REHYPE_PLUGINS}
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
// with a block too costly to format keeps the others apart from it.
const SettledBlocks = memo(function SettledBlocks({ blocks, components, hardBreaks }: SettledProps) {
  const rendered = blocks.some(tooCostlyToFormat) ? (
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

/**
 * Longer than this, a message is shown as text, complete or not: formatting
 * it at once holds the window for seconds however its blocks are bounded.
 */
export const MAX_FORMATTED_CHARS = 200_000;
/** Characters of a long text laid out together; parts off screen skip layout. */
const PLAIN_PART_CHARS = 20_000;

function plainParts(text: string): string[] {
  const parts: string[] = [];
  for (let at = 0; at < text.length; ) {
    let end = Math.min(text.length, at + PLAIN_PART_CHARS);
    // Parts end after a line break where there is one near, so a line is not split in two boxes.
    if (end < text.length) {
      const lineEnd = text.lastIndexOf("\n", end);
      if (lineEnd > at + PLAIN_PART_CHARS / 2) end = lineEnd + 1;
    }
    parts.push(text.slice(at, end));
    at = end;
  }
  return parts;
}

const PlainPart = memo(function PlainPart({ text }: { text: string }) {
  return <div className="chat-plain-part">{text}</div>;
});

function LongMessage({ content, streaming }: { content: string; streaming: boolean }) {
  const parts = useMemo(() => plainParts(content), [content]);
  return (
    <div className="chat-markdown" data-testid="message-as-long-text">
      <p className="mb-1 text-xs text-text-muted">Long message shown as plain text.</p>
      {parts.map((part, i) => (
        <PlainPart key={i} text={part} />
      ))}
      {streaming && <Caret />}
    </div>
  );
}

export interface ChatMarkdownProps {
  content: string;
  components?: MarkdownComponents;
  streaming?: boolean;
  /** Keeps every typed line break (a person's own message), not only Markdown's hard breaks. */
  hardBreaks?: boolean;
}

/** A message's Markdown (GitHub flavour, no raw HTML), with the caret after the last character while it streams. */
export const ChatMarkdown = memo(function ChatMarkdown(props: ChatMarkdownProps) {
  if (props.content.length > MAX_FORMATTED_CHARS) return <LongMessage content={props.content} streaming={props.streaming === true} />;
  return <FormattedMarkdown {...props} />;
});

function FormattedMarkdown({ content, components, streaming = false, hardBreaks = false }: ChatMarkdownProps) {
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
}
