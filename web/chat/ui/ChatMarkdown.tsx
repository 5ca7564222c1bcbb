import { memo, useMemo, useRef } from "react";
import Markdown, { type Options } from "react-markdown";
import remarkGfm from "remark-gfm";

import { StillStreamingCode } from "../../ui/markdown/CodeBlock";
import { useFormattingTurn } from "../../ui/markdown/formatBudget";
import type { MarkdownComponents } from "../../ui/markdown/markdownComponents";
import { createBlockSplitter, SETTLED_CHUNK_SIZE } from "./markdownBlocks";
import { formattingPieces, type FormattingPiece } from "./markdownPieces";
import { plainParts } from "./plainParts";
import { rehypeJoinedList, rehypeScrollingTables, rehypeStreamingCaret, remarkHardBreaks } from "./markdownPlugins";
import { tableCells } from "./markdownTables";

const REMARK_PLUGINS = [remarkGfm];
const REMARK_PLUGINS_HARD_BREAKS = [remarkGfm, remarkHardBreaks];
const REHYPE_PLUGINS = [rehypeScrollingTables];
const REHYPE_PLUGINS_CARET = [rehypeScrollingTables, rehypeStreamingCaret];

interface BodyProps {
  source: string;
  components?: MarkdownComponents;
  hardBreaks: boolean;
  caret: boolean;
  continuesList: boolean;
  listContinues: boolean;
}

// Re-rendered only when its own text or the overrides change, so a streaming
// reply parses and highlights just the piece that is still growing.
const MarkdownBody = memo(function MarkdownBody({ source, components, hardBreaks, caret, continuesList, listContinues }: BodyProps) {
  const rehypePlugins = useMemo<Options["rehypePlugins"]>(() => {
    const plugins = caret ? REHYPE_PLUGINS_CARET : REHYPE_PLUGINS;
    if (!continuesList && !listContinues) return plugins;
    return [...plugins, [rehypeJoinedList, { before: continuesList, after: listContinues }]];
  }, [caret, continuesList, listContinues]);
  return (
    <Markdown remarkPlugins={hardBreaks ? REMARK_PLUGINS_HARD_BREAKS : REMARK_PLUGINS} rehypePlugins={rehypePlugins} components={components}>
      {source}
    </Markdown>
  );
});

// A part's size before it is first laid out is guessed, so the view hardly
// moves as parts come into it and take their real size.
const PlainPart = memo(function PlainPart({ text, rows }: { text: string; rows: number }) {
  return (
    <div className="chat-plain-part" style={{ containIntrinsicSize: `auto ${rows * 1.5}em` }}>
      {text}
    </div>
  );
});

/** Text shown as it is, in parts the browser lays out only near the view: any length costs a moment. */
export function PlainText({ text }: { text: string }) {
  const parts = useMemo(() => plainParts(text), [text]);
  return parts.map((part, i) => <PlainPart key={i} text={part.text} rows={part.rows} />);
}

/** A block too costly to format: its text, said to be so, and a table's columns kept in line. */
function BlockAsText({ source, caret }: { source: string; caret: boolean }) {
  const table = useMemo(() => tableCells(source) > 0, [source]);
  return (
    <div className="chat-markdown-as-text">
      <p className="mb-1 text-xs text-text-muted">Large block shown as plain text.</p>
      <div className={table ? "font-mono text-[0.85em]" : undefined} data-testid="markdown-as-text">
        <PlainText text={source} />
      </div>
      {caret && <Caret />}
    </div>
  );
}

interface Shown {
  source: string;
  caret: boolean;
}

const sameShown = (a: Shown, b: Shown) => a.source === b.source && a.caret === b.caret;

interface PieceProps {
  piece: FormattingPiece;
  components?: MarkdownComponents;
  hardBreaks: boolean;
  caret: boolean;
}

/**
 * A piece of a message, formatted once a frame has room for it. Until then its
 * text shows; a piece that grows keeps its last formatting meanwhile.
 */
function MarkdownPiece({ piece, components, hardBreaks, caret }: PieceProps) {
  const shown = useFormattingTurn<Shown>({ source: piece.source, caret }, piece.asText ? 0 : piece.work, sameShown);
  if (piece.asText) return <BlockAsText source={piece.source} caret={caret} />;
  if (shown === null) {
    return (
      <div data-testid="markdown-waiting">
        <PlainText text={piece.source} />
        {caret && <Caret />}
      </div>
    );
  }
  return (
    <MarkdownBody
      source={shown.source}
      components={components}
      hardBreaks={hardBreaks}
      caret={shown.caret}
      continuesList={piece.continuesList === true}
      listContinues={piece.listContinues === true}
    />
  );
}

/** A block still open: split again on every delta, so its pieces are worked out here; the last one may still grow. */
const OpenBlock = memo(function OpenBlock({ source, caret, ...props }: Omit<PieceProps, "piece"> & { source: string }) {
  const pieces = useMemo(() => formattingPieces([source]), [source]);
  return pieces.map((piece, i) => <MarkdownPiece key={i} piece={piece} caret={caret && i === pieces.length - 1} {...props} />);
});

interface SettledProps {
  blocks: readonly string[];
  components?: MarkdownComponents;
  hardBreaks: boolean;
}

// A group of blocks that no later text changes. Its blocks are formatted in
// pieces that each fit a frame; while a long reply streams React compares one
// group instead of each of its blocks.
const SettledBlocks = memo(function SettledBlocks({ blocks, components, hardBreaks }: SettledProps) {
  const pieces = useMemo(() => formattingPieces(blocks), [blocks]);
  // Boxed, and once full marked so the browser may skip the box while it is
  // off screen: a delta then lays out the end of a long reply, not all of it.
  // The newest blocks are never skipped, so they never wait a frame to show.
  const full = blocks.length >= SETTLED_CHUNK_SIZE;
  return (
    <div className={full ? "chat-markdown-settled chat-markdown-skippable" : "chat-markdown-settled"}>
      {pieces.map((piece, i) => (
        <MarkdownPiece key={i} piece={piece} components={components} hardBreaks={hardBreaks} caret={false} />
      ))}
    </div>
  );
});

const Caret = () => <span className="chat-streaming-caret" aria-hidden="true" data-testid="streaming-caret" />;

/**
 * Longer than this, a message is shown as text, complete or not: formatting
 * it at once holds the window for seconds however its blocks are bounded.
 */
export const MAX_FORMATTED_CHARS = 200_000;

function LongMessage({ content, streaming }: { content: string; streaming: boolean }) {
  return (
    <div className="chat-markdown" data-testid="message-as-long-text">
      <p className="mb-1 text-xs text-text-muted">Long message shown as plain text.</p>
      <PlainText text={content} />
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
          <OpenBlock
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
