// A message's blocks in the pieces that are formatted one at a time, each
// within a frame's budget of work. Neighbouring small blocks are joined into
// one piece (setting up the parser costs more than a short block's parse); a
// long list is cut between its items, each part a piece of its own; any other
// block past the budget is shown as text. How a block shows depends on that
// block alone, never on its neighbours or on how far a stream has got.

import { FRAME_WORK } from "../../ui/markdown/formatBudget";
import { markdownWork, MAX_BLOCK_WORK, TEXT_SETUP } from "./markdownWork";

export interface FormattingPiece {
  /** Blocks joined with blank lines, or part of a list, parsed as one text. */
  source: string;
  work: number;
  /** A block too costly to format, shown as text. */
  asText: boolean;
  /** A part of a list: the list goes on from the piece before it. */
  continuesList?: boolean;
  /** A part of a list: the list goes on in the piece after it. */
  listContinues?: boolean;
}

// An item at the left edge: in a list that starts there, always an item of
// the top level (a nested one is indented, a lazy line has no marker).
const TOP_ITEM = /^([-*+]|(\d{1,9})([.)]))(?:[ \t]|$)/;
const FENCE = /^[ \t]*(?:`{3,}|~{3,})/m;
const BLANK_LINE = /\n[ \t]*\n/;

interface ListItem {
  text: string;
  /** The item's number in an ordered list. */
  number?: number;
}

/**
 * The items of a tight list of one kind of marker that starts at the left
 * edge, or null for any other block. Cutting such a list between two items
 * and renumbering the second part leaves every item as it was; blank lines
 * (a loose list) or fenced code make the cut unsafe, so those stay whole.
 */
function topLevelItems(block: string): ListItem[] | null {
  if (BLANK_LINE.test(block) || FENCE.test(block)) return null;
  const lines = block.split("\n");
  const first = lines[0].match(TOP_ITEM);
  if (!first) return null;
  const kind = first[3] ?? first[1];
  const items: ListItem[] = [];
  for (const line of lines) {
    const marker = line.match(TOP_ITEM);
    if (marker) {
      if ((marker[3] ?? marker[1]) !== kind) return null;
      items.push({ text: line, number: marker[2] === undefined ? undefined : Number(marker[2]) });
    } else {
      items[items.length - 1].text += `\n${line}`;
    }
  }
  return items;
}

/** A list past the budget in parts that each fit it; null when it is no such list or one item alone is too much. */
function listParts(block: string): FormattingPiece[] | null {
  const items = topLevelItems(block);
  if (!items || items.length < 2) return null;
  const start = items[0].number;
  const parts: FormattingPiece[] = [];
  let texts: string[] = [];
  let work = TEXT_SETUP;
  const flush = () => {
    parts.push({ source: texts.join("\n"), work, asText: false, continuesList: parts.length > 0, listContinues: true });
    texts = [];
    work = TEXT_SETUP;
  };
  for (let index = 0; index < items.length; index++) {
    const itemWork = markdownWork(items[index].text);
    if (itemWork > MAX_BLOCK_WORK) return null;
    if (texts.length > 0 && work + itemWork > FRAME_WORK) flush();
    // An ordered list numbers its items from its first one's number; a part
    // that goes on from another starts where that one stopped.
    const renumber = texts.length === 0 && index > 0 && start !== undefined;
    texts.push(renumber ? items[index].text.replace(/^\d+/, String(start + index)) : items[index].text);
    work += itemWork;
  }
  flush();
  parts[parts.length - 1].listContinues = false;
  return parts;
}

/**
 * The blocks in pieces, in order. Joined blocks never hold one past the
 * budget, and a block's pieces are the same whatever blocks surround it.
 */
export function formattingPieces(blocks: readonly string[]): FormattingPiece[] {
  const pieces: FormattingPiece[] = [];
  let joined: string[] = [];
  let joinedWork = TEXT_SETUP;
  const flush = () => {
    if (joined.length > 0) pieces.push({ source: joined.join("\n\n"), work: joinedWork, asText: false });
    joined = [];
    joinedWork = TEXT_SETUP;
  };
  for (const block of blocks) {
    const work = markdownWork(block);
    if (work > MAX_BLOCK_WORK) {
      flush();
      pieces.push(...(listParts(block) ?? [{ source: block, work, asText: true }]));
      continue;
    }
    if (joinedWork + work > FRAME_WORK) flush();
    joined.push(block);
    joinedWork += work;
  }
  flush();
  return pieces;
}
