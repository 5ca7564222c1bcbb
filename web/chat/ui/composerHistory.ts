// The composer's memory of sent texts, browsed with the arrow keys.

export const HISTORY_LIMIT = 50;

export interface ComposerHistory {
  /** Oldest first. */
  entries: readonly string[];
  /** −1 while not browsing, else an index into `entries`. */
  cursor: number;
}

export const EMPTY_HISTORY: ComposerHistory = { entries: [], cursor: -1 };

/** Remembers a sent text (not twice in a row), keeps the newest 50 and stops browsing. */
export function rememberSent(history: ComposerHistory, text: string): ComposerHistory {
  const { entries } = history;
  if (text === "" || entries[entries.length - 1] === text) return { entries, cursor: -1 };
  const next = [...entries, text];
  return { entries: next.length > HISTORY_LIMIT ? next.slice(next.length - HISTORY_LIMIT) : next, cursor: -1 };
}

/**
 * An arrow key on a blank input, or on a recalled entry while browsing: the
 * history position and the text to show, or null when the key is left to the
 * input (typing stops browsing, so a text of one's own is never replaced).
 */
export function browseHistory(
  history: ComposerHistory,
  key: "ArrowUp" | "ArrowDown",
  input: string,
): { history: ComposerHistory; text: string } | null {
  const { entries, cursor } = history;
  if ((cursor === -1 && input.trim() !== "") || entries.length === 0) return null;
  if (key === "ArrowUp") {
    const next = cursor === -1 ? entries.length - 1 : Math.max(0, cursor - 1);
    return { history: { entries, cursor: next }, text: entries[next] };
  }
  if (cursor === -1) return null;
  if (cursor >= entries.length - 1) return { history: { entries, cursor: -1 }, text: "" };
  return { history: { entries, cursor: cursor + 1 }, text: entries[cursor + 1] };
}
