// A cheap, linear count of the cells a Markdown block's tables would render.
// Each cell costs the parser, React and the table's layout far more than its
// few characters suggest: a reply of thousands of columns held the window for
// seconds. A block past the limit is shown as plain text instead.

/** Cells a block's tables may hold and still be rendered as tables. */
export const MAX_TABLE_CELLS = 500;

const FENCE = /^[ \t>]*(`{3,}|~{3,})/;
// A table's delimiter row: only pipes, dashes, colons and spaces, after any
// quote markers, with at least one dash and one pipe.
const DELIMITER_ROW = /^[ \t>]*[|:\- \t]*$/;
const UNESCAPED_PIPE = /(?<!\\)\|/g;

/** The cells a table row splits into: a pipe at either end of the row opens none. */
function cellsOf(row: string): number {
  const text = row.replace(/^[ \t>]*/, "").trimEnd();
  let pipes = text.match(UNESCAPED_PIPE)?.length ?? 0;
  if (text.startsWith("|")) pipes -= 1;
  if (text.endsWith("|") && !text.endsWith("\\|") && text.length > 1) pipes -= 1;
  return pipes + 1;
}

const isDelimiterRow = (line: string) => line.includes("-") && line.includes("|") && DELIMITER_ROW.test(line);

/**
 * Cells of every table in the block, header included: a row counts as many
 * cells as the table has columns, or as it holds when it holds more, since
 * the parser reads them all.
 */
export function tableCells(block: string): number {
  const lines = block.split("\n");
  let cells = 0;
  let columns = 0;
  let fence: string | null = null;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (fence !== null) {
      if (line.replace(/^[ \t>]*/, "").trim().startsWith(fence)) fence = null;
      continue;
    }
    const opening = line.match(FENCE);
    if (opening) {
      fence = opening[1];
      columns = 0;
      continue;
    }
    if (columns > 0) {
      if (line.replace(/^[ \t>]*/, "").trim() === "") columns = 0;
      else cells += Math.max(columns, cellsOf(line));
      continue;
    }
    if (i > 0 && isDelimiterRow(line) && lines[i - 1].trim() !== "") {
      columns = cellsOf(line);
      cells += Math.max(columns, cellsOf(lines[i - 1]));
    }
  }
  return cells;
}
