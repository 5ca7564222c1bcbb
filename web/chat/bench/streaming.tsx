// Streams replies into the chat panel in a real browser and reports what they
// cost on the main thread. Run through run.mjs, which bundles this file into a
// page of Debian's Chromium and prints what `runBench` returns.

import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";

import { createConversationSyncMemory, syncConversationMessages } from "../popoutSync";
import { createCursor, createInitialChatState, reduceChatEvent } from "../reducer";
import { chatTransportRegistry } from "../registry";
import { chatSyncBus } from "../syncBus";
import type { ChatMessage, ChatTransportOptions, ChatTransportSnapshot } from "../types";
import { useChatTransport } from "../useChatTransport";
import { ChatPanel } from "../ui/ChatPanel";
import { strikeRuns, tableOf } from "../ui/costlyReplies";
import { createMarkdownComponents } from "../../ui/markdown/markdownComponents";

const DELTA_BYTES = 10;
/** Deltas measured at the end of each reply, after the rest arrived unmeasured. */
const MEASURED_DELTAS = 200;
const components = createMarkdownComponents({ onNavigate: () => {} });

function earlierMessages(count: number): ChatMessage[] {
  const start = Date.now() - count * 30_000;
  return Array.from({ length: count }, (_, i) => ({
    id: `old-${i}`,
    role: i % 2 === 0 ? "user" : "assistant",
    content:
      i % 2 === 0
        ? `Question ${i}: how does **part ${i}** work?`
        : `Part ${i} works like this:\n\n- first step\n- second step with \`code\`\n\nSee [the docs](https://example.com/${i}).`,
    timestamp: start + i * 30_000,
  }));
}

/** A Markdown reply of about `bytes` characters: paragraphs, lists and code, ending in `end`. */
function replyOf(bytes: number, end = ""): string {
  const parts: string[] = [];
  let size = 0;
  for (let i = 1; size < bytes; i++) {
    const part =
      i % 7 === 0
        ? "- a point\n- another point with **bold**\n- a last point"
        : i % 11 === 0
          ? "```ts\nexport function add(a: number, b: number): number {\n  return a + b;\n}\n```"
          : `Paragraph ${i} explains the change in plain words, with *emphasis*, a [link](https://example.com/p${i}) and \`inline code\`.`;
    parts.push(part);
    size += part.length + 2;
  }
  return `${parts.join("\n\n").slice(0, bytes - end.length)}${end}`;
}

const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())));

function deltasOf(text: string): string[] {
  return Array.from({ length: Math.ceil(text.length / DELTA_BYTES) }, (_, i) => text.slice(i * DELTA_BYTES, (i + 1) * DELTA_BYTES));
}

function mount(): { root: Root; container: HTMLElement; done: () => void } {
  const container = document.createElement("div");
  container.style.height = "800px";
  document.body.appendChild(container);
  const root = createRoot(container);
  return { root, container, done: () => (root.unmount(), container.remove()) };
}

function Panel({ messages }: { messages: ChatMessage[] }) {
  return (
    <ChatPanel
      title="Bench"
      status={{ wsConnected: true, daemonConnected: true, error: null }}
      messages={messages}
      isStreaming={messages.some((m) => m.streaming === true)}
      onSend={() => {}}
      inputDisabled={false}
      unreadCount={0}
      markdownComponents={components}
    />
  );
}

/** Style and layout brought up to date, as the next frame would: most of a delta's cost can be there. */
function layOut(container: HTMLElement): void {
  void container.offsetHeight;
}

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

/** Stands in for the chat service's socket: opens at once, and frames are handed to the page by `receive`. */
class BenchSocket {
  static latest: BenchSocket | null = null;
  readyState = 0;
  onopen: (() => void) | null = null;
  onmessage: ((event: { data: string }) => void) | null = null;
  onclose: ((event: { code: number; reason: string }) => void) | null = null;
  onerror: (() => void) | null = null;
  constructor(readonly url: string) {
    BenchSocket.latest = this;
    queueMicrotask(() => {
      this.readyState = 1;
      this.onopen?.();
      this.receive({ type: "session", sessionId: "ses_bench" });
    });
  }
  send(): void {}
  close(): void {
    this.readyState = 3;
  }
  receive(...frames: object[]): void {
    this.deliver(frames.map((frame) => JSON.stringify(frame)));
  }
  /** Frames as the socket hands them over: text already. */
  deliver(texts: string[]): void {
    for (const data of texts) this.onmessage?.({ data });
  }
}

/** The element whose own text holds `marker`, if the panel shows it and it is laid out (not skipped as off screen). */
function shownWith(container: HTMLElement, marker: string): Element | null {
  if (!container.textContent?.includes(marker)) return null;
  const walker = document.createTreeWalker(container, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (node.nodeValue?.includes(marker) && element?.checkVisibility({ contentVisibilityAuto: true })) return element;
  }
  return null;
}

async function untilShown(container: HTMLElement, marker: string): Promise<number> {
  for (;;) {
    await nextFrame();
    // Read after layout, so the time includes laying the text out.
    if (shownWith(container, marker)) {
      layOut(container);
      return performance.now();
    }
  }
}

let benchAgent = 0;

/** A panel on a live transport, as the chat screens have it; `frames` arrive at once, and the result is the time until `marker` shows. */
async function live(frames: (messageId: string) => object[], marker: string): Promise<{ folded: number; shown: number }> {
  const options: ChatTransportOptions = { chatServiceUrl: "http://127.0.0.1:1", apiKey: "bench", clientType: "desktop", agentId: `ag_bench_${benchAgent++}` };
  function LivePanel() {
    const chat = useChatTransport(options);
    return <Panel messages={chat.messages} />;
  }
  const { root, container, done } = mount();
  flushSync(() => root.render(<LivePanel />));
  const transport = chatTransportRegistry.getOrCreate(options);
  transport.open();
  while (!BenchSocket.latest || transport.getSnapshot().sessionId === null) await nextFrame();
  const socket = BenchSocket.latest;
  const texts = frames("reply").map((frame) => JSON.stringify(frame));
  const started = performance.now();
  socket.deliver(texts);
  const lastSent = performance.now();
  const shownAt = await untilShown(container, marker);
  transport.close();
  done();
  return { folded: lastSent - started, shown: shownAt - lastSent };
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

/** Milliseconds from handing `messages` to a fresh panel until `marker` is laid out on screen. */
async function opened(messages: ChatMessage[], marker: string): Promise<number> {
  const { root, container, done } = mount();
  await nextFrame();
  const started = performance.now();
  flushSync(() => root.render(<Panel messages={messages} />));
  const shownAt = await untilShown(container, marker);
  done();
  return shownAt - started;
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

/** Replies whose tables or strikethrough are cheap to write and costly to format, each ending in a marker. */
function heavyReplies(): Record<string, string> {
  return {
    "a 5,000-column table": `${tableOf(5_000, 2)}\n\nHEAVY-END`,
    "a 20-column table of 24 rows (500 cells)": `${tableOf(20, 24)}\n\nHEAVY-END`,
    '1,000 "~~strike~~" runs': `${strikeRuns(1_000)} HEAVY-END`,
    '5,000 "~~strike~~" runs': `${strikeRuns(5_000)} HEAVY-END`,
  };
}

/** The longest main-thread task while `work` runs, as the browser reports long tasks. */
async function longestTask<T>(work: () => Promise<T>): Promise<{ result: T; longest: number }> {
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: "longtask" });
  const result = await work();
  // Long tasks are reported after they end.
  await new Promise((resolve) => setTimeout(resolve, 50));
  for (const entry of observer.takeRecords()) longest = Math.max(longest, entry.duration);
  observer.disconnect();
  return { result, longest };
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
  heavy: Record<string, { shown: number; longestTask: number }>;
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
    hostile[name] = await opened([...intro, reply], "HOSTILE-END");
  }

  const heavy: Record<string, { shown: number; longestTask: number }> = {};
  for (const [name, text] of Object.entries(heavyReplies())) {
    const reply: ChatMessage = { id: "heavy", role: "assistant", content: text, timestamp: Date.now() };
    const { result, longest } = await longestTask(() => opened([...intro, reply], "HEAVY-END"));
    heavy[name] = { shown: result, longestTask: longest };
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
    heavy,
    huge: { live: live5mb.result.shown + live5mb.result.folded, liveLongestTask: live5mb.longest, reopened: reopened5mb.result, reopenedLongestTask: reopened5mb.longest },
    long: { opened: openedLong.result, openedLongestTask: openedLong.longest, perMessage },
  };
}

(globalThis as { runBench?: typeof runBench }).runBench = runBench;
