// A cheap, linear look at how deeply a Markdown block nests before it is
// handed to the parser. The parser's cost grows much faster than the text in
// nested quotes, lists and emphasis (a few thousand levels take seconds and
// can overflow the stack), so a block past the limit is shown as plain text.
// The estimate errs on the generous side: a normal reply never comes near it.

/** Nesting levels a block may reach and still be rendered as Markdown. */
export const MAX_MARKDOWN_NESTING = 32;
/** A run of emphasis characters longer than this is no emphasis a person wrote. */
export const MAX_DELIMITER_RUN = 100;
/** Emphasis closers in a paragraph with no opener to close. */
export const MAX_UNMATCHED_CLOSERS = 200;
/**
 * Runs of emphasis characters in a block, paired or not: each pair becomes an
 * element, and thousands of them in one reply take seconds to render.
 */
export const MAX_EMPHASIS_RUNS = 2_000;

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
// One container opened at the start of a line: a quote marker, or a list
// marker and the space after it. A line may open many ("- - - x", "> - > x"),
// each one a level deeper than the one before.
const CONTAINER_MARKER = /[ \t]*(?:>|(?:[-*+]|\d{1,9}[.)])(?=[ \t]|$))[ \t]?/y;
const INDENT = /^[ \t]*/;
const INLINE_CODE = /(`+)[^`]*?\1/g;
// Runs of one character: "**__" is two runs, which the parser pairs apart.
const DELIMITER_RUN = /\*+|_+|~+/g;
const DELIMITERS = /[*_~]+/g;

const isSpace = (c: string | undefined) => c === undefined || /\s/.test(c);
const isPunctuation = (c: string | undefined) => c !== undefined && /[\p{P}\p{S}]/u.test(c);

/**
 * Inline nesting of one stretch of text: emphasis openers not yet closed, and
 * open brackets. A closer is matched against the openers of its own
 * character; one with none to close is counted too, since the parser looks
 * back over the whole paragraph for each of them.
 */
class InlineDepth {
  private openers = new Map<string, number>();
  private open = 0;
  private brackets = 0;
  private unmatched = 0;
  max = 0;
  longestRun = 0;
  /** Runs of the whole block: the parser's work grows with them, paragraph or not, so they are never reset. */
  runs = 0;

  reset(): void {
    this.openers.clear();
    this.open = 0;
    this.brackets = 0;
    this.unmatched = 0;
  }

  get exceeded(): boolean {
    return this.longestRun > MAX_DELIMITER_RUN || this.unmatched > MAX_UNMATCHED_CLOSERS || this.runs > MAX_EMPHASIS_RUNS;
  }

  scan(line: string): void {
    const text = line.replace(INLINE_CODE, " ");
    for (const match of text.matchAll(DELIMITERS)) this.longestRun = Math.max(this.longestRun, match[0].length);
    for (const match of text.matchAll(DELIMITER_RUN)) {
      const run = match[0];
      const char = run[0];
      const before = text[match.index - 1];
      const after = text[match.index + run.length];
      const opens = !isSpace(after) && (isSpace(before) || isPunctuation(before));
      const closes = !isSpace(before) && (isSpace(after) || isPunctuation(after));
      this.runs += 1;
      const waiting = this.openers.get(char) ?? 0;
      if (closes && waiting > 0) {
        this.openers.set(char, waiting - 1);
        this.open -= 1;
      } else if (opens) {
        this.openers.set(char, waiting + 1);
        this.open += 1;
      } else if (closes) {
        this.unmatched += 1;
      }
      this.max = Math.max(this.max, this.open + this.brackets);
    }
    for (const c of text) {
      if (c === "[") {
        this.brackets += 1;
        this.max = Math.max(this.max, this.open + this.brackets);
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
    // Two columns of indentation per level is the tightest a nested list can be.
    const indent = Math.floor(raw.match(INDENT)![0].replace(/\t/g, "    ").length / 2);
    let containers = 0;
    let at = 0;
    for (;;) {
      CONTAINER_MARKER.lastIndex = at;
      const marker = CONTAINER_MARKER.exec(raw);
      if (!marker || marker[0].length === 0) break;
      at += marker[0].length;
      containers += 1;
    }
    const line = raw.slice(at);
    const depth = containers > 0 ? indent + containers : 0;

    if (fence !== null) {
      if (line.trim().startsWith(fence)) fence = null;
      continue;
    }
    if (depth > limit) return true;
    const opening = line.match(FENCE);
    if (opening) {
      fence = opening[1];
      continue;
    }
    if (line.trim() === "") {
      inline.reset();
      continue;
    }
    if (containers > 0) inline.reset();
    inline.scan(line);
    if (depth + inline.max > limit || inline.exceeded) return true;
  }
  return false;
}
