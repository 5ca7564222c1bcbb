// Markdown that is cheap to write and costly to format, shared by the tests
// of its bounds, the browser tests and the chat bench.

/** A table of `columns` columns: a header, its delimiter row and `rows` rows of short cells. */
export function tableOf(columns: number, rows: number): string {
  const row = (cell: (column: number) => string) => `|${Array.from({ length: columns }, (_, c) => ` ${cell(c)} `).join("|")}|`;
  return [row((c) => `h${c}`), row(() => "---"), ...Array.from({ length: rows }, (_, r) => row((c) => `${r}.${c}`))].join("\n");
}

/** `count` balanced strikethroughs in one paragraph: two emphasis runs each. */
export const strikeRuns = (count: number) => "~~gone~~ ".repeat(count).trimEnd();

/** A list of `count` items, each a bold term and its meaning. */
export function termList(count: number): string {
  return Array.from({ length: count }, (_, i) => `- **term ${i + 1}**: what term ${i + 1} means here`).join("\n");
}

const PLANS = ["Starter", "Team", "Business", "Enterprise", "Custom", "Education", "Nonprofit", "Trial"];
const FEATURES = ["Seats", "Storage", "Agents", "Runs per day", "Support", "Audit log", "Single sign-on", "Regions", "Retention", "Price"];

/** A comparison of plans: `rows` features by every plan, with a feature's name in the first column. */
function comparisonTable(rows: number, offset: number): string {
  const header = `| Feature | ${PLANS.join(" | ")} |`;
  const line = `|${" --- |".repeat(PLANS.length + 1)}`;
  const body = Array.from({ length: rows }, (_, r) => {
    const feature = FEATURES[(r + offset) % FEATURES.length];
    return `| ${feature} | ${PLANS.map((_, p) => `${(r + 1) * (p + 2)} ${p % 2 === 0 ? "included" : "on request"}`).join(" | ")} |`;
  });
  return [header, line, ...body].join("\n");
}

/** Replies whose blocks are each within the bounds but not all of them together, as the bench and the tests write them. */
export const REPLIES_OF_BLOCKS_UNDER_THE_BOUND: Record<string, { text: string; tables: number; lists: number }> = {
  "two 300-cell tables and two short paragraphs": {
    text: `${tableOf(10, 29)}\n\n${tableOf(10, 29)}\n\nThat is all of it.\n\nAsk for more if needed.`,
    tables: 2,
    lists: 0,
  },
  "three 200-cell tables and two paragraphs": {
    text: `${tableOf(10, 19)}\n\n${tableOf(10, 19)}\n\n${tableOf(10, 19)}\n\nThose are the three.\n\nThe last one is the newest.`,
    tables: 3,
    lists: 0,
  },
  "three lists of 350 terms and two paragraphs": {
    text: `### First\n\n${termList(350)}\n\n### Second\n\n${termList(350)}\n\n### Third\n\n${termList(350)}\n\nThose are all the terms.\n\nAsk about any of them.`,
    tables: 0,
    lists: 3,
  },
  "a comparison of plans in three medium tables and a closing remark": {
    text: [
      "## Plans compared",
      "Here is how the plans compare on what you asked about.",
      comparisonTable(29, 0),
      "Limits that apply per organisation:",
      comparisonTable(29, 3),
      "And what each plan includes for support:",
      comparisonTable(20, 6),
      "**In short:** the Team plan covers what you described; Business adds the audit log and single sign-on.",
    ].join("\n\n"),
    tables: 3,
    lists: 0,
  },
};
