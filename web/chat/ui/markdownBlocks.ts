// Splits a message's Markdown into top-level blocks, so that while a reply
// streams only its last block is parsed again: the blocks before it have
// settled and keep their rendering.

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LIST_ITEM = /^ {0,3}([-*+]|\d{1,9}[.)])\s/;
// Link reference definitions apply to the whole document, so a text that has
// any is not split.
const REFERENCE_DEFINITION = /^ {0,3}\[[^\]]+\]:\s/m;

interface Block {
  text: string;
  /** Offset of the block's first character in the text that was split. */
  start: number;
}

function splitWithOffsets(text: string): Block[] {
  const blocks: Block[] = [];
  let current: string[] = [];
  let currentStart = 0;
  let fence: string | null = null;
  let blankPending = false;
  let currentIsList = false;

  const flush = () => {
    if (current.length > 0) blocks.push({ text: current.join("\n"), start: currentStart });
    current = [];
    currentIsList = false;
  };

  let offset = 0;
  while (offset <= text.length) {
    const end = text.indexOf("\n", offset);
    const lineEnd = end === -1 ? text.length : end;
    const line = text.slice(offset, lineEnd);
    const lineStart = offset;
    offset = lineEnd + 1;

    if (fence !== null) {
      current.push(line);
      const closing = line.match(FENCE);
      if (closing && closing[1][0] === fence[0] && closing[1].length >= fence.length && line.trim() === closing[1]) fence = null;
      continue;
    }
    if (line.trim() === "") {
      if (current.length > 0) blankPending = true;
      continue;
    }
    if (blankPending) {
      blankPending = false;
      const continues = /^(\s{2,}|\t)/.test(line) || (currentIsList && LIST_ITEM.test(line));
      if (continues) current.push("");
      else flush();
    }
    if (current.length === 0) {
      currentIsList = LIST_ITEM.test(line);
      currentStart = lineStart;
    }
    const opening = line.match(FENCE);
    if (opening) fence = opening[1];
    current.push(line);
  }
  flush();
  return blocks;
}

/**
 * Blocks of the text in order; joined with blank lines they give back the
 * text's meaning. A blank line outside fenced code ends a block, unless the
 * next line continues it (indented, or another item of the same list).
 */
export function splitMarkdownBlocks(text: string): string[] {
  if (REFERENCE_DEFINITION.test(text)) return [text];
  return splitWithOffsets(text).map((block) => block.text);
}

/** Settled blocks are kept in groups of this many, so a long reply re-checks groups, not every block. */
export const SETTLED_CHUNK_SIZE = 16;

export interface StreamedBlocks {
  /**
   * Blocks that no later text can change, in groups. A full group keeps its
   * identity for as long as the text only grows.
   */
  settled: readonly (readonly string[])[];
  /** The blocks after them, split again on every call. */
  open: string[];
}

/**
 * A splitter for a text that grows at its end, as a streaming reply does.
 * Its result always matches `splitMarkdownBlocks` of the same text, but only
 * the text after the last settled block is looked at again; a text that does
 * not extend the previous one is split from the start.
 */
export function createBlockSplitter(): (text: string) => StreamedBlocks {
  let previous = "";
  let openStart = 0;
  let settled: (readonly string[])[] = [];
  let whole = false;

  return (text) => {
    if (!text.startsWith(previous)) {
      openStart = 0;
      settled = [];
      whole = false;
    }
    previous = text;
    if (whole) return { settled: [], open: [text] };
    const tail = text.slice(openStart);
    if (REFERENCE_DEFINITION.test(tail)) {
      whole = true;
      settled = [];
      return { settled: [], open: [text] };
    }
    const blocks = splitWithOffsets(tail);
    // A block ends where the next one starts, and that is decided by the next
    // block's first line: until that line is complete (a list marker or an
    // indent still being typed), the block before it stays open too.
    let firstOpen = blocks.length - 1;
    if (firstOpen > 0 && tail.indexOf("\n", blocks[firstOpen].start) === -1) firstOpen -= 1;
    if (firstOpen > 0) {
      settled = settled.slice();
      for (const block of blocks.slice(0, firstOpen)) {
        const last = settled[settled.length - 1];
        if (last && last.length < SETTLED_CHUNK_SIZE) settled[settled.length - 1] = [...last, block.text];
        else settled.push([block.text]);
      }
      openStart += blocks[firstOpen].start;
    }
    return { settled, open: blocks.slice(Math.max(firstOpen, 0)).map((block) => block.text) };
  };
}
