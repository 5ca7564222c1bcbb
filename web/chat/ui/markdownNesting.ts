// A cheap, linear look at how deeply a Markdown block nests before it is
// handed to the parser. The parser's cost grows much faster than the text in
// nested quotes, lists and emphasis (a few thousand levels take seconds and
// can overflow the stack), so a block past the limit is shown as plain text.
// The estimate errs on the generous side: a normal reply never comes near it.

/** Nesting levels a block may reach and still be rendered as Markdown. */
export const MAX_MARKDOWN_NESTING = 32;
/** A run of emphasis characters longer than this is no emphasis a person wrote. */
export const MAX_DELIMITER_RUN = 100;

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const QUOTE_PREFIX = /^(?: {0,3}>)+/;
const LIST_ITEM = /^(\s*)(?:[-*+]|\d{1,9}[.)])(?:\s|$)/;
const INLINE_CODE = /(`+)[^`]*?\1/g;
const DELIMITER_RUN = /[*_~]+/g;

const isSpace = (c: string | undefined) => c === undefined || /\s/.test(c);
const isPunctuation = (c: string | undefined) => c !== undefined && /[\p{P}\p{S}]/u.test(c);

/** Inline nesting of one stretch of text: emphasis openers not yet closed, and open brackets. */
class InlineDepth {
  private emphasis = 0;
  private brackets = 0;
  max = 0;
  longestRun = 0;

  reset(): void {
    this.emphasis = 0;
    this.brackets = 0;
  }

  scan(line: string): void {
    const text = line.replace(INLINE_CODE, " ");
    for (const match of text.matchAll(DELIMITER_RUN)) {
      const run = match[0];
      this.longestRun = Math.max(this.longestRun, run.length);
      const before = text[match.index - 1];
      const after = text[match.index + run.length];
      const opens = !isSpace(after) && (isSpace(before) || isPunctuation(before));
      const closes = !isSpace(before) && (isSpace(after) || isPunctuation(after));
      if (opens && !closes) this.emphasis += 1;
      else if (closes && !opens && this.emphasis > 0) this.emphasis -= 1;
      this.max = Math.max(this.max, this.emphasis + this.brackets);
    }
    for (const c of text) {
      if (c === "[") {
        this.brackets += 1;
        this.max = Math.max(this.max, this.emphasis + this.brackets);
      } else if (c === "]" && this.brackets > 0) {
        this.brackets -= 1;
      }
    }
  }
}

/** Whether the block nests deeper than the renderer accepts. */
export function exceedsMarkdownNesting(block: string, limit = MAX_MARKDOWN_NESTING): boolean {
  const inline = new InlineDepth();
  let fence: string | null = null;
  for (const raw of block.split("\n")) {
    const quote = raw.match(QUOTE_PREFIX);
    const quoteDepth = quote ? quote[0].split(">").length - 1 : 0;
    if (quoteDepth > limit) return true;
    const line = quote ? raw.slice(quote[0].length) : raw;

    if (fence !== null) {
      if (line.trim().startsWith(fence)) fence = null;
      continue;
    }
    const opening = line.match(FENCE);
    if (opening) {
      fence = opening[1];
      continue;
    }
    if (line.trim() === "") {
      inline.reset();
      continue;
    }
    const item = line.match(LIST_ITEM);
    if (item) {
      // Two columns of indentation per level is the tightest a nested list can be.
      if (quoteDepth + Math.floor(item[1].replace(/\t/g, "    ").length / 2) + 1 > limit) return true;
      inline.reset();
    }
    inline.scan(line);
    if (quoteDepth + inline.max > limit || inline.longestRun > MAX_DELIMITER_RUN) return true;
  }
  return false;
}
