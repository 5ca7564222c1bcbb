// Cost of large knowledge documents in Debian's Chromium.
//   npm --prefix web run bench:knowledge
//   npm --prefix web run bench:knowledge -- "2 MB"   (only the documents whose name holds the text)
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { runBenchInChromium } from "../../../e2e/benchPage.mjs";

const only = process.argv[2];
const { opened, typing, compared } = await runBenchInChromium(join(dirname(fileURLToPath(import.meta.url)), "knowledge.tsx"), { only });

const ms = (n) => `${n.toFixed(1)} ms`;
for (const [name, figures] of Object.entries(opened)) {
  console.log(`${name} document opened: longest main-thread task ${ms(figures.longest)} (CPU), ${ms(figures.wall)} (wall); ${figures.how} after ${ms(figures.shownAfter)}; target within 200 ms`);
}
const keys = [...typing.perKey].sort((a, b) => a - b);
console.log(
  `0.5 MB document's editor: main-thread time per key ${ms(typing.cpu / keys.length)} (CPU), longest task ${ms(typing.longest)}; ` +
    `key to frame median ${ms(keys[Math.floor(keys.length / 2)])}, worst ${ms(keys.at(-1))} over ${keys.length} keys; target within 50 ms`,
);
for (const [name, figures] of Object.entries(compared)) {
  console.log(`${name} compared: longest main-thread task ${ms(figures.longest)} (CPU); ${figures.how}; target within 200 ms`);
}
