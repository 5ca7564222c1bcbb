import { diffLines } from "diff";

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

/**
 * Side-by-side rows of a line diff: a removal directly followed by an
 * addition is shown as changed lines paired by position.
 */
export function pairDiffLines(oldText: string, newText: string): DiffRow[] {
  const parts = diffLines(oldText, newText);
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
