import { diffLines, type ChangeObject } from "diff";

export type DiffRowType = "same" | "add" | "del" | "change";

export interface DiffRow {
  left: string | null;
  right: string | null;
  type: DiffRowType;
}

/** A part's lines, without the one line break that ends it. */
function linesOf(value: string): string[] {
  return value.replace(/\n$/, "").split("\n");
}

// A comparison costs the line diff (which grows with the square of the lines
// changed) and a row on screen per line; both are bounded so that comparing
// two revisions never holds the window.

/** The most lines a revision may have to be compared here. */
export const MAX_COMPARED_LINES = 1_500;
/** The most bytes of a revision read for a comparison. */
export const MAX_COMPARED_BYTES = 256 * 1024;
/** The most lines removed and added that a comparison works out. */
export const MAX_DIFF_EDITS = 1_000;
export const TOO_LARGE_TO_COMPARE = "These revisions are too large to compare here.";
export const TOO_DIFFERENT_TO_COMPARE = "These revisions differ too much to compare here.";

/**
 * Side-by-side rows of a line diff: a removal directly followed by an
 * addition is shown as changed lines paired by position.
 */
export function pairDiffLines(oldText: string, newText: string): DiffRow[] {
  return pairParts(diffLines(oldText, newText));
}

/** Whether `text` has more than `max` lines; a line break that ends it starts none. */
function hasMoreLines(text: string, max: number): boolean {
  let lines = 1;
  for (let at = text.indexOf("\n"); at !== -1 && at < text.length - 1; at = text.indexOf("\n", at + 1)) {
    lines += 1;
    if (lines > max) return true;
  }
  return false;
}

/** The rows of `pairDiffLines`, or why the two texts are not compared here. */
export function boundedDiffRows(oldText: string, newText: string): DiffRow[] | string {
  const tooLarge = (text: string) => text.length > MAX_COMPARED_BYTES || hasMoreLines(text, MAX_COMPARED_LINES);
  if (tooLarge(oldText) || tooLarge(newText)) return TOO_LARGE_TO_COMPARE;
  const parts = diffLines(oldText, newText, { maxEditLength: MAX_DIFF_EDITS });
  return parts === undefined ? TOO_DIFFERENT_TO_COMPARE : pairParts(parts);
}

function pairParts(parts: ChangeObject<string>[]): DiffRow[] {
  const rows: DiffRow[] = [];
  for (let i = 0; i < parts.length; i++) {
    const part = parts[i];
    const lines = linesOf(part.value);
    if (part.removed) {
      const next = parts[i + 1];
      if (next?.added) {
        const added = linesOf(next.value);
        for (let j = 0; j < Math.max(lines.length, added.length); j++) {
          rows.push({ left: lines[j] ?? null, right: added[j] ?? null, type: "change" });
        }
        i++;
      } else {
        for (const line of lines) rows.push({ left: line, right: null, type: "del" });
      }
    } else if (part.added) {
      for (const line of lines) rows.push({ left: null, right: line, type: "add" });
    } else {
      for (const line of lines) rows.push({ left: line, right: line, type: "same" });
    }
  }
  return rows;
}
