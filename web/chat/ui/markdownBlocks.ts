// Splits a message's Markdown into top-level blocks, so that while a reply
// streams only its last block is parsed again: the blocks before it have
// settled and keep their rendering.

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LIST_ITEM = /^ {0,3}([-*+]|\d{1,9}[.)])\s/;
// Link reference definitions apply to the whole document, so a text that has
// any is not split.
const REFERENCE_DEFINITION = /^ {0,3}\[[^\]]+\]:\s/m;

/**
 * Blocks of the text in order; joined with blank lines they give back the
 * text's meaning. A blank line outside fenced code ends a block, unless the
 * next line continues it (indented, or another item of the same list).
 */
export function splitMarkdownBlocks(text: string): string[] {
  if (REFERENCE_DEFINITION.test(text)) return [text];
  const lines = text.split("\n");
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  let blankPending = false;
  let currentIsList = false;

  const flush = () => {
    if (current.length > 0) blocks.push(current.join("\n"));
    current = [];
    currentIsList = false;
  };

  for (const line of lines) {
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
    if (current.length === 0) currentIsList = LIST_ITEM.test(line);
    const opening = line.match(FENCE);
    if (opening) fence = opening[1];
    current.push(line);
  }
  flush();
  return blocks;
}
