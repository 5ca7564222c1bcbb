// Text shown plain is laid out in parts, each skipped by the browser while it
// is off screen. A part is bounded by lines and by characters, so that laying
// one out takes a moment whatever the text: one long line, many short ones,
// or characters that are slow to lay out (combining accents, right-to-left).
// Until a part is laid out it stands at a guessed height; the guess counts the
// rows its long lines wrap to, or a screenful of parts guessed a row high each
// would all be laid out at once.

/** At most this many characters in a part. */
export const PLAIN_PART_CHARS = 4_000;
/** At most this many lines in a part. */
export const PLAIN_PART_LINES = 200;
/** Characters guessed to fit a row of a bubble, for a part's height until it is laid out. */
export const GUESSED_ROW_CHARS = 80;

export interface PlainPart {
  text: string;
  /** Rows the part is guessed to take until it is laid out. */
  rows: number;
}

const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;
const JOINS_BEFORE = /[\p{M}\u200d]/u;

/**
 * A cut at `at` moved back, by a few characters at most, so that it does not
 * part a letter from its accents or the halves of one character.
 */
function characterBoundary(text: string, at: number, floor: number): number {
  let cut = at;
  while (cut > floor && at - cut < 32 && (isLowSurrogate(text.charCodeAt(cut)) || JOINS_BEFORE.test(text[cut]) || text[cut - 1] === "\u200d")) cut -= 1;
  return cut > floor ? cut : at;
}

/**
 * Where a part that starts at `at` ends: after its last whole line, or else its
 * last word, in its second half. Looks at the part's own characters only, so
 * cutting a text costs its length however its lines run.
 */
function partEnd(text: string, at: number): number {
  const limit = Math.min(text.length, at + PLAIN_PART_CHARS);
  let lines = 0;
  let lastLineEnd = -1;
  for (let i = at; i < limit; i++) {
    if (text.charCodeAt(i) !== 10) continue;
    if (++lines === PLAIN_PART_LINES) return i + 1;
    lastLineEnd = i;
  }
  if (limit === text.length) return limit;
  const half = at + PLAIN_PART_CHARS / 2;
  if (lastLineEnd > half) return lastLineEnd + 1;
  for (let i = limit - 1; i > half; i--) if (text.charCodeAt(i) === 32) return i + 1;
  return characterBoundary(text, limit, half);
}

function guessedRows(text: string): number {
  let rows = 0;
  for (let start = 0; start <= text.length; ) {
    const end = text.indexOf("\n", start);
    const lineEnd = end === -1 ? text.length : end;
    rows += Math.max(1, Math.ceil((lineEnd - start) / GUESSED_ROW_CHARS));
    if (end === -1) break;
    start = end + 1;
  }
  return rows;
}

/** The text in parts that join to all of it. */
export function plainParts(text: string): PlainPart[] {
  const parts: PlainPart[] = [];
  for (let at = 0; at < text.length; ) {
    const end = partEnd(text, at);
    const part = text.slice(at, end);
    parts.push({ text: part, rows: guessedRows(part) });
    at = end;
  }
  return parts;
}
