// Markdown that is cheap to write and costly to format, shared by the tests
// of its bounds, the browser tests and the chat bench.

/** A table of `columns` columns: a header, its delimiter row and `rows` rows of short cells. */
export function tableOf(columns: number, rows: number): string {
  const row = (cell: (column: number) => string) => `|${Array.from({ length: columns }, (_, c) => ` ${cell(c)} `).join("|")}|`;
  return [row((c) => `h${c}`), row(() => "---"), ...Array.from({ length: rows }, (_, r) => row((c) => `${r}.${c}`))].join("\n");
}

/** `count` balanced strikethroughs in one paragraph: two emphasis runs each. */
export const strikeRuns = (count: number) => "~~gone~~ ".repeat(count).trimEnd();
