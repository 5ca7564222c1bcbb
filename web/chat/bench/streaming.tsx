// Streams replies into the chat panel in a real browser and reports what they
// cost on the main thread. Run through run.mjs, which bundles this file into a
// page of Debian's Chromium and prints what `runBench` returns.

import { flushSync } from "react-dom";

import { createConversationSyncMemory, syncConversationMessages } from "../popoutSync";
import { createCursor, createInitialChatState, reduceChatEvent } from "../reducer";
import { chatSyncBus } from "../syncBus";
import type { ChatMessage, ChatTransportSnapshot } from "../types";
import { BenchSocket, deltasOf as deltasOfSize, earlierMessages, layOut, live, longestTask, mount, nextFrame, opened, Panel, replyOf, untilShown } from "./benchPanel";

const DELTA_BYTES = 10;
/** Deltas measured at the end of each reply, after the rest arrived unmeasured. */
const MEASURED_DELTAS = 200;
const deltasOf = (text: string) => deltasOfSize(text, DELTA_BYTES);

/**
 * Mean main-thread milliseconds of folding in, rendering and laying out one
 * delta near the end of a reply of `bytes`. Each delta gets a frame of its
 * own, as the chat panel renders at most once a frame; the frame's wait is
 * not counted.
 */
async function perDelta(earlier: number, bytes: number): Promise<number> {
  const { root, container, done } = mount();
  const render = (snapshot: ChatTransportSnapshot) => flushSync(() => root.render(<Panel messages={snapshot.messages} />));
  let snapshot: ChatTransportSnapshot = { ...createInitialChatState(), messages: earlierMessages(earlier) };
  const cursor = createCursor();
  render(snapshot);
  const deltas = deltasOf(replyOf(bytes));
  const measuredFrom = Math.max(0, deltas.length - MEASURED_DELTAS);
  // The unmeasured part arrives in a few larger steps, as a fast stream would show it.
  const lead = deltas.slice(0, measuredFrom).join("");
  for (let at = 0; at < lead.length; at += 4096) {
    snapshot = reduceChatEvent(snapshot, { type: "message", messageId: "reply", text: lead.slice(at, at + 4096) }, cursor);
    render(snapshot);
    await nextFrame();
  }
  await nextFrame();
  let spent = 0;
  for (const text of deltas.slice(measuredFrom)) {
    const started = performance.now();
    snapshot = reduceChatEvent(snapshot, { type: "message", messageId: "reply", text }, cursor);
    render(snapshot);
    layOut(container);
    spent += performance.now() - started;
    await nextFrame();
  }
  done();
  return spent / (deltas.length - measuredFrom);
}

/** Mean milliseconds the window sync spends on one delta of a reply. */
function syncPerDelta(earlier: number): number {
  const memory = createConversationSyncMemory();
  let snapshot: ChatTransportSnapshot = { ...createInitialChatState(), messages: earlierMessages(earlier) };
  const cursor = createCursor();
  syncConversationMessages("agent:bench", snapshot, memory, true);
  const deltas = deltasOf(replyOf(10_000)).slice(0, 500);
  let total = 0;
  for (const text of deltas) {
    snapshot = reduceChatEvent(snapshot, { type: "message", messageId: "reply", text }, cursor);
    const started = performance.now();
    syncConversationMessages("agent:bench", snapshot, memory, true);
    total += performance.now() - started;
  }
  return total / deltas.length;
}

/** Replies written to make a Markdown parser work hard, each ending in a marker. */
function hostileReplies(): Record<string, string> {
  const upTo = (unit: string, bytes: number) => unit.repeat(Math.floor(bytes / unit.length));
  return {
    '"- " x 3,000 then x (6 KB)': `${upTo("- ", 6_000)}x HOSTILE-END`,
    '"* " x 10,000 (20 KB)': `${upTo("* ", 20_000)}HOSTILE-END`,
    '"- " x 50,000 (100 KB)': `${upTo("- ", 100_000)}HOSTILE-END`,
    '"1. " nested (100 KB)': `${upTo("1. ", 100_000)}HOSTILE-END`,
    '"> - " mixed (100 KB)': `${upTo("> - ", 100_000)}HOSTILE-END`,
    '"> " on one line (100 KB)': `${upTo("> ", 100_000)}HOSTILE-END`,
    '"*a " emphasis openers (100 KB)': `${upTo("*a ", 100_000)}HOSTILE-END`,
    '"a** " closers with nothing to close (100 KB)': `${upTo("a** ", 100_000)}HOSTILE-END`,
    '"**a__" openers and closers of two kinds (100 KB)': `${upTo("**a__", 100_000)} HOSTILE-END`,
    '"[" brackets (100 KB)': `${upTo("[", 100_000)} HOSTILE-END`,
    'lines of "- " x 40 (100 KB)': `${upTo(`${"- ".repeat(40)}x\n`, 100_000)}HOSTILE-END`,
    "one 100 KB word": `${upTo("abcdefghij", 100_000)} HOSTILE-END`,
  };
}

/**
 * Mean main-thread milliseconds of one new message added to a conversation of
 * `earlier` messages: folded in, rendered and laid out, the list following it.
 */
async function perNewMessage(earlier: number): Promise<number> {
  const { root, container, done } = mount();
  let messages = earlierMessages(earlier);
  flushSync(() => root.render(<Panel messages={messages} />));
  await untilShown(container, `Question ${earlier - 2}:`);
  const count = 30;
  let spent = 0;
  for (let i = 0; i < count; i++) {
    await nextFrame();
    const started = performance.now();
    const at = messages[messages.length - 1].timestamp + 30_000;
    messages = [...messages, { id: `new-${i}`, role: i % 2 === 0 ? "user" : "assistant", content: `New message ${i} with **some** words.`, timestamp: at }];
    flushSync(() => root.render(<Panel messages={messages} />));
    layOut(container);
    spent += performance.now() - started;
  }
  done();
  return spent / count;
}

export interface BenchResults {
  perDelta: Record<string, number>;
  burst: { folded: number; shown: number };
  codeBlock: { folded: number; shown: number };
  sync: Record<string, number>;
  hostile: Record<string, number>;
  huge: { live: number; liveLongestTask: number; reopened: number; reopenedLongestTask: number };
  long: { opened: number; openedLongestTask: number; perMessage: Record<string, number> };
}

export async function runBench(): Promise<BenchResults> {
  (globalThis as { WebSocket: unknown }).WebSocket = BenchSocket;
  chatSyncBus.start();
  // A first pass lets the engine compile the rendering path, so the first figure is not the slowest by accident.
  await perDelta(10, 10_000);
  const perDeltaResults: Record<string, number> = {};
  for (const earlier of [10, 1000]) {
    for (const bytes of [1_000, 10_000, 100_000]) perDeltaResults[`${earlier}/${bytes}`] = await perDelta(earlier, bytes);
  }

  const burstText = replyOf(100_000, "\n\nEND-OF-BURST");
  const burst = await live((id) => deltasOf(burstText).map((text) => ({ type: "message", messageId: id, text })), "END-OF-BURST");

  const line = "const value = compute(input, options); // keeps the line about fifty bytes\n";
  const code = `\`\`\`ts\n${line.repeat(Math.ceil(364_000 / line.length))}// END-OF-CODE\n\`\`\``;
  const codeBlock = await live((id) => [{ type: "message", messageId: id, text: code, final: true }, { type: "done", messageId: id }], "END-OF-CODE");

  syncPerDelta(10);
  const sync: Record<string, number> = {};
  for (const earlier of [10, 1000]) sync[earlier] = syncPerDelta(earlier);
  chatSyncBus.stop();

  const hostile: Record<string, number> = {};
  const intro = earlierMessages(10);
  for (const [name, text] of Object.entries(hostileReplies())) {
    const reply: ChatMessage = { id: "hostile", role: "assistant", content: text, timestamp: Date.now() };
    hostile[name] = await opened([...intro, reply], "HOSTILE-END", true);
  }

  const hugeText = `${replyOf(5_000_000)}\n\nEND-OF-HUGE`;
  const live5mb = await longestTask(() => live((id) => [{ type: "message", messageId: id, text: hugeText }], "END-OF-HUGE"));
  const hugeMessage: ChatMessage = { id: "huge", role: "assistant", content: hugeText, timestamp: Date.now() };
  const reopened5mb = await longestTask(() => opened([...intro, hugeMessage], "END-OF-HUGE"));

  const many = earlierMessages(50_000);
  const openedLong = await longestTask(() => opened(many, "Question 49998:"));
  await perNewMessage(10);
  const perMessage: Record<string, number> = {};
  for (const earlier of [10, 50_000]) perMessage[earlier] = await perNewMessage(earlier);

  return {
    perDelta: perDeltaResults,
    burst,
    codeBlock,
    sync,
    hostile,
    huge: { live: live5mb.result.shown + live5mb.result.folded, liveLongestTask: live5mb.longest, reopened: reopened5mb.result, reopenedLongestTask: reopened5mb.longest },
    long: { opened: openedLong.result, openedLongestTask: openedLong.longest, perMessage },
  };
}

(globalThis as { runBench?: typeof runBench }).runBench = runBench;
