// Streaming cost of the chat panel in Debian's Chromium.
//   npm --prefix web run bench:chat
//   npm --prefix web run bench:chat -- "2 MB"   (only the costly cases whose name holds the text)
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { runBenchInChromium } from "../../e2e/benchPage.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const only = process.argv[2];
const results = only === undefined ? await runBenchInChromium(join(here, "streaming.tsx")) : null;
// In a page of its own: its first code block must find the highlighter not loaded yet.
const formatting = await runBenchInChromium(join(here, "formatting.tsx"), { only });
// In a page of its own with the window sync, as every window of the app has it.
const sessionCases = ["opened", "searched", "exported"].map((what) => `long session ${what}`);
const longSessions = only === undefined || sessionCases.some((name) => name.includes(only)) ? await runBenchInChromium(join(here, "longSessions.tsx")) : null;

const ms = (n) => `${n.toFixed(3)} ms`;
if (results !== null) printStreaming(results);
printFormatting(formatting);
if (longSessions !== null) printLongSessions(longSessions);

function printStreaming(results) {
const { perDelta, burst, codeBlock, sync, hostile, huge, long } = results;
for (const earlier of [10, 1000]) {
  for (const bytes of [1_000, 10_000, 100_000]) {
    console.log(`main thread per delta, reply of ${String(bytes / 1000).padStart(3)} KB, ${String(earlier).padStart(4)} earlier messages: ${ms(perDelta[`${earlier}/${bytes}`])}`);
  }
}
const ratio = (a, b) => (perDelta[a] / perDelta[b]).toFixed(2);
console.log(`100 KB vs 1 KB reply: ${ratio("10/100000", "10/1000")}x (10 earlier), ${ratio("1000/100000", "1000/1000")}x (1,000 earlier); target within 2x`);
console.log(`1,000 vs 10 earlier messages: ${ratio("1000/1000", "10/1000")}x (1 KB), ${ratio("1000/100000", "10/100000")}x (100 KB); target within 1.5x`);
console.log(`10,000 deltas sent at once: folded in ${ms(burst.folded)}, on screen ${ms(burst.shown)} after the last; target within 1000 ms`);
console.log(`364 KB code block: folded in ${ms(codeBlock.folded)}, on screen ${ms(codeBlock.shown)} after it arrived; target within 1000 ms`);
console.log(`window sync per delta: ${ms(sync[10])} (10 earlier), ${ms(sync[1000])} (1,000 earlier); ${(sync[1000] / sync[10]).toFixed(2)}x, target not growing`);
for (const [name, time] of Object.entries(hostile)) {
  console.log(`hostile Markdown reply ${name}: on screen in ${ms(time)}; target within 1000 ms`);
}
console.log(`5 MB reply in one delta: on screen in ${ms(huge.live)}, longest main-thread task ${ms(huge.liveLongestTask)}; target within 2000 ms, window answering meanwhile`);
console.log(`5 MB reply reopened: on screen in ${ms(huge.reopened)}, longest main-thread task ${ms(huge.reopenedLongestTask)}; target within 2000 ms`);
console.log(`50,000-message session opened: last messages on screen in ${ms(long.opened)}, longest main-thread task ${ms(long.openedLongestTask)}; target within 1000 ms`);
console.log(`new message: ${ms(long.perMessage[10])} (10 earlier), ${ms(long.perMessage[50000])} (50,000 earlier); ${(long.perMessage[50000] / long.perMessage[10]).toFixed(2)}x, target within 1.5x`);
}

function printFormatting(formatting) {
  const task = (n) => `${n.toFixed(0).padStart(4)} ms`;
  const shown = ({ firstShow, reopened }) => `longest main-thread task ${task(firstShow)} on first show, ${task(reopened)} reopened; target within 200 ms`;
  if (formatting.firstCodeBlock !== undefined) console.log(`first code block of a window: longest main-thread task ${task(formatting.firstCodeBlock)}; target within 200 ms`);
  for (const [name, figures] of Object.entries(formatting.bounded)) {
    const code = name.includes("code blocks") ? `, ${figures.highlighted} of 10 code blocks highlighted` : "";
    console.log(`${name}: ${shown(figures)}; ${figures.asText} blocks shown as text${code}`);
  }
  for (const [name, figures] of Object.entries(formatting.underTheBound)) {
    const what = `${figures.tables} of ${figures.expectedTables} tables and ${figures.lists} of ${figures.expectedLists} lists formatted, ${figures.asText} blocks as text`;
    console.log(`${name}: ${what}; ${shown(figures)}`);
  }
  if (formatting.sessions !== undefined) console.log(`10,000 sessions listed: longest main-thread task ${task(formatting.sessions)}; target within 200 ms`);
  if (formatting.newReply !== undefined) {
    console.log(`a new reply in a session of 10 messages: longest main-thread task ${task(formatting.newReply[10])}; of 50,000 messages: ${task(formatting.newReply[50000])}; target within 200 ms`);
  }
}

function printLongSessions(sessions) {
  const task = (n) => `${n.toFixed(0).padStart(4)} ms`;
  for (const [count, figures] of Object.entries(sessions)) {
    const size = Number(count).toLocaleString("en");
    const file = `${(figures.exportedBytes / 1e6).toFixed(1)} MB`;
    console.log(
      `long session of ${size.padStart(6)} messages, window sync on: longest main-thread task opened ${task(figures.opened)}, searched ${task(figures.searched)}, exported ${task(figures.exported)} (${file}); target within 200 ms each`,
    );
  }
}
