// What formatting a Markdown block would cost, worked out in one cheap pass
// before the parser sees it. The parser, React and the layout spend far more
// on some constructs than their characters suggest (a list item costs as much
// as two hundred characters of prose, a link or a table cell as sixty), and
// closing brackets cost more the more of them a block holds.

import { FRAME_WORK } from "../../ui/markdown/formatBudget";
import { exceedsMarkdownNesting } from "./markdownNesting";
import { MAX_TABLE_CELLS, tableCells } from "./markdownTables";

/** Work a block may cost and still be formatted: one frame's budget. */
export const MAX_BLOCK_WORK = FRAME_WORK;

// Units of about a microsecond each, measured in Chromium on a warmed-up
// engine: parsing, rendering and laying out what each construct makes.
const CHAR = 1;
const LINE = 60;
const CODE_LINE = 20;
const BLOCK = 100;
const LIST_ITEM = 220;
const QUOTE = 60;
const HEADING = 20;
const LINK = 60;
const BRACKET = 10;
const EMPHASIS_RUN = 25;
const CODE_SPAN = 20;
const AUTOLINK = 40;
const ENTITY = 12;
const PIPE = 2;
const CELL = 60;
/**
 * What parsing any text costs before its first character: the parser and its
 * extensions are set up anew for each. A short message costs mostly this.
 */
export const TEXT_SETUP = 400;
/** Each closing bracket looks back over the others of its block: their cost grows with their square. */
const BRACKET_PAIRS = 0.016;

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LIST_MARKER = /^[ \t]*(?:[-*+]|\d{1,9}[.)])(?:[ \t]|$)/;
const QUOTE_MARKER = /^[ \t]*>/;
const HEADING_MARKER = /^ {0,3}#{1,6}(?:[ \t]|$)/;
const LINK_END = /\]\(|\]\[|\[\^/g;
const EMPHASIS = /\*+|_+|~+/g;
const BACKTICKS = /`+/g;
const AUTOLINK_START = /:\/\/|www\.|@|</g;

const count = (text: string, pattern: RegExp) => text.match(pattern)?.length ?? 0;

function countChar(text: string, char: string): number {
  let n = 0;
  for (let at = text.indexOf(char); at !== -1; at = text.indexOf(char, at + 1)) n += 1;
  return n;
}

/**
 * The estimated work of formatting the block, or Infinity for a block the
 * parser must never see (nested too deeply, or more table cells than a table
 * may hold). Linear in the block's length; a block whose characters alone
 * are past the bound is only measured, as a block still streaming is again
 * on every delta.
 */
export function markdownWork(block: string): number {
  if (block.length * CHAR > MAX_BLOCK_WORK) return block.length * CHAR;
  if (exceedsMarkdownNesting(block)) return Infinity;
  const cells = tableCells(block);
  if (cells > MAX_TABLE_CELLS) return Infinity;

  let work = block.length * CHAR + cells * CELL;
  let closers = 0;
  let fence: string | null = null;
  let afterBlank = true;
  for (const line of block.split("\n")) {
    if (fence !== null) {
      work += CODE_LINE;
      if (line.trim().startsWith(fence)) fence = null;
      continue;
    }
    const opening = line.match(FENCE);
    if (opening) {
      fence = opening[1];
      work += BLOCK;
      continue;
    }
    if (line.trim() === "") {
      afterBlank = true;
      continue;
    }
    work += LINE;
    if (afterBlank) work += BLOCK;
    afterBlank = false;
    if (LIST_MARKER.test(line)) work += LIST_ITEM;
    else if (QUOTE_MARKER.test(line)) work += QUOTE;
    else if (HEADING_MARKER.test(line)) work += HEADING;

    const brackets = countChar(line, "]");
    closers += brackets;
    work +=
      count(line, LINK_END) * LINK +
      brackets * BRACKET +
      count(line, EMPHASIS) * EMPHASIS_RUN +
      count(line, BACKTICKS) * CODE_SPAN +
      count(line, AUTOLINK_START) * AUTOLINK +
      countChar(line, "&") * ENTITY +
      countChar(line, "|") * PIPE;
  }
  return work + closers * closers * BRACKET_PAIRS;
}
