// Cost of the long lists (agents page, transaction history) in Debian's Chromium.
//   npm --prefix web run bench:lists
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { runBenchInChromium } from "../../e2e/benchPage.mjs";

const { agents, transactions } = await runBenchInChromium(join(dirname(fileURLToPath(import.meta.url)), "lists.tsx"));

const ms = (n) => `${n.toFixed(1)} ms`;
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const worst = (list) => Math.max(...list);
const report = (name, figures, shownTarget, keyTarget) => {
  console.log(`${name}: on screen in ${ms(figures.shown)}; target within ${shownTarget} ms`);
  console.log(
    `${name}: keystroke to frame median ${ms(median(figures.keystrokes))}, worst ${ms(worst(figures.keystrokes))} over ${figures.keystrokes.length}; target within ${keyTarget} ms`,
  );
  console.log(`${name}: scroll to frame median ${ms(median(figures.scrolls))}, worst ${ms(worst(figures.scrolls))} over ${figures.scrolls.length}`);
  console.log(`${name}: ${figures.rendered} items and ${figures.elements} elements in the document`);
};
report("2,000 agents", agents, 1000, 100);
report("10,000 transactions", transactions, 1000, 100);
