// Replies and lists whose formatting is costly, and the longest main-thread
// task each costs in a real browser: when it first shows (streamed through a
// live transport) and when its session is opened again. Run through run.mjs,
// which bundles this file into a page of Debian's Chromium of its own (the
// first code block must find the highlighter not loaded yet) and prints what
// `runBench` returns.

import { flushSync } from "react-dom";

import type { ChatMessage } from "../types";
import { REPLIES_OF_BLOCKS_UNDER_THE_BOUND, strikeRuns, tableOf } from "../ui/costlyReplies";
import { ConversationRail } from "../ui/ConversationRail";
import { highlightWork } from "../../ui/markdown/codeText";
import { FRAME_WORK } from "../../ui/markdown/formatBudget";
import { BenchSocket, deltasOf, earlierMessages, livePanel, longestTask, mount, nextFrame, opened, Panel, untilShown, withWindowSync } from "./benchPanel";

const END = "BOUND-END";
/** Bytes of a reply arriving per frame while it streams: a fast stream. */
const STREAMED_BYTES = 4_096;

const lines = (count: number, line: (i: number) => string) => Array.from({ length: count }, (_, i) => line(i)).join("\n");

function paragraphsUpTo(chars: number, paragraph: (i: number) => string): string {
  const parts: string[] = [];
  for (let i = 0, size = 0; size + paragraph(i).length + 2 < chars; i++) {
    parts.push(paragraph(i));
    size += paragraph(i).length + 2;
  }
  return parts.join("\n\n");
}

/** One line of numbered words, no line break in it. */
const wordsUpTo = (chars: number, word: string) => Array.from({ length: Math.floor(chars / (word.length + 6)) }, (_, i) => `${word}${i % 1000}`).join(" ");

const codeLine = "const value = compute(input, options); // about forty bytes\n";
const codeOf = (bytes: number) => codeLine.repeat(Math.floor(bytes / codeLine.length));
const codeBlocks = (code: string) => Array.from({ length: 10 }, (_, i) => `Block ${i}:\n\n\`\`\`ts\n${code}\`\`\``).join("\n\n");
/** The longest code a block may hold and still be highlighted: highlighting it fits a frame. */
const longestHighlighted = codeOf((FRAME_WORK / highlightWork("x")) * 0.95);

const blocksOf = (code: string) => ({ text: codeBlocks(code), highlighted: highlightWork(code) <= FRAME_WORK ? 10 : 0 });

/** Replies each costly to format in its own way, and how many of their code blocks get highlighted; each is followed by a paragraph holding `END`. */
const BOUNDED_REPLIES: Record<string, { text: string; highlighted?: number }> = {
  '60 KB of "a]"': { text: "a]".repeat(30_000) },
  "33,000 links on one line": { text: "[a](b)".repeat(33_000) },
  "28,400 links in 284 paragraphs (199 KB)": { text: Array.from({ length: 284 }, () => "[a](b) ".repeat(100).trimEnd()).join("\n\n") },
  "20,000 headings": { text: lines(20_000, (i) => `# h${i % 10}`) },
  "a 200,000-character reply with a bold word, a link and inline code per paragraph": {
    text: paragraphsUpTo(199_000, (i) => `Paragraph ${i} has a **bold** word, a [link](https://example.com/${i}) and \`inline code\`.`),
  },
  "an over-long plain reply of many short lines (400 KB)": { text: "a short line of text\n".repeat(20_000) },
  "ten 19 KB code blocks": blocksOf(codeOf(19_000)),
  [`ten ${(longestHighlighted.length / 1000).toFixed(0)} KB code blocks, each as long as a highlighted one may be`]: blocksOf(longestHighlighted),
  "a table at the limit of 500 cells": { text: tableOf(20, 24) },
  "2,000 emphasis runs": { text: strikeRuns(1_000) },
  "a 5,000-column table": { text: tableOf(5_000, 2) },
  "a 2 MB line with no spaces": { text: "x".repeat(2_000_000) },
  "accent-heavy text, one 1 MB line of words": { text: wordsUpTo(1_000_000, "e\u0301\u0323a\u0300\u0308o\u0302\u0327") },
  "right-to-left text, one 1 MB line of words": { text: wordsUpTo(1_000_000, "مرحبا بالعالم שלום") },
  "99,000 lines of pipes": { text: "|\n".repeat(99_000) },
};

const highlightedBlocks = (container: Element) =>
  Array.from(container.querySelectorAll('[data-testid="code-block"]')).filter((block) => block.querySelector(".token")).length;

/** Until the reply's code blocks with a language are highlighted, as far as they may be. */
async function untilHighlighted(container: HTMLElement, blocks: number): Promise<void> {
  while (highlightedBlocks(container) < blocks) await nextFrame();
}

interface Shown {
  firstShow: number;
  reopened: number;
  /** What the reply showed in the end. */
  tables: number;
  lists: number;
  asText: number;
  highlighted: number;
}

/** What the last reply of the panel shows. */
function whatShows(container: HTMLElement): Pick<Shown, "tables" | "lists" | "asText" | "highlighted"> {
  const reply = Array.from(container.querySelectorAll('[data-testid="chat-message"]')).at(-1)!;
  return {
    tables: reply.querySelectorAll("table").length,
    lists: reply.querySelectorAll(":is(ul, ol):not(.chat-list-continued)").length,
    asText: reply.querySelectorAll('[data-testid="markdown-as-text"]').length,
    highlighted: highlightedBlocks(reply),
  };
}

/** The reply streamed into a live panel a frame's bytes at a time, then ended; the longest task until it is formatted. */
async function firstShow(text: string, highlighted: number): Promise<{ longest: number; shows: ReturnType<typeof whatShows> }> {
  const { socket, container, done } = await livePanel();
  await nextFrame();
  const { longest, result } = await longestTask(async () => {
    for (const delta of deltasOf(text, STREAMED_BYTES)) {
      socket.receive({ type: "message", messageId: "reply", text: delta });
      await nextFrame();
    }
    socket.receive({ type: "message", messageId: "reply", text, final: true }, { type: "done", messageId: "reply" });
    await untilShown(container, END, true);
    await untilHighlighted(container, highlighted);
    return whatShows(container);
  });
  done();
  return { longest, shows: result };
}

/** The reply's session opened again: the panel mounted with it; the longest task until it is formatted. */
async function reopened(text: string, highlighted: number): Promise<{ longest: number; shows: ReturnType<typeof whatShows> }> {
  const reply: ChatMessage = { id: "reply", role: "assistant", content: text, timestamp: Date.now() };
  const { root, container, done } = mount();
  await nextFrame();
  const { longest, result } = await longestTask(async () => {
    flushSync(() => root.render(<Panel messages={[...earlierMessages(10), reply]} />));
    await untilShown(container, END, true);
    await untilHighlighted(container, highlighted);
    return whatShows(container);
  });
  done();
  return { longest, shows: result };
}

async function measured(text: string, highlighted = 0): Promise<Shown> {
  const full = `${text}\n\n${END}`;
  const first = await firstShow(full, highlighted);
  const again = await reopened(full, highlighted);
  // What shows must not depend on how the reply arrived.
  const same = JSON.stringify(first.shows) === JSON.stringify(again.shows);
  return { firstShow: first.longest, reopened: again.longest, ...(same ? first.shows : { tables: NaN, lists: NaN, asText: NaN, highlighted: NaN }) };
}

/** The first code block of a window: its highlighter is loaded for it. */
async function firstCodeBlock(): Promise<number> {
  const reply: ChatMessage = {
    id: "code",
    role: "assistant",
    content: `Here it is:\n\n\`\`\`ts\nexport function add(a: number, b: number): number {\n  return a + b;\n}\n\`\`\`\n\n${END}`,
    timestamp: Date.now(),
  };
  const { root, container, done } = mount();
  await nextFrame();
  const { longest } = await longestTask(async () => {
    flushSync(() => root.render(<Panel messages={[...earlierMessages(10), reply]} />));
    await untilShown(container, END, true);
    await untilHighlighted(container, 1);
  });
  done();
  return longest;
}

/** The conversation rail listing `count` past sessions, from the moment the service's list arrives. */
async function sessionList(count: number): Promise<number> {
  const sessions = Array.from({ length: count }, (_, i) => ({
    sessionId: `ses_${i}`,
    title: i % 3 === 0 ? undefined : `Session ${i} about the quarterly plan`,
    messageCount: i % 40,
    preview: `The last thing said in session ${i}`,
    lastMessageAt: Date.now() - i * 3_600_000,
  }));
  BenchSocket.sessions = sessions;
  const { options, done: doneLive } = await livePanel();
  const { root, container, done } = mount();
  const { longest } = await longestTask(async () => {
    flushSync(() =>
      root.render(
        <div className="flex h-[800px]">
          <ConversationRail
            variant="rail"
            descriptor={{ kind: "agent", conversationId: `agent:${options.agentId}`, agentId: options.agentId, agentName: "Bench" }}
            agentConnection={options}
          />
        </div>,
      ),
    );
    await untilShown(container, "Session 1 about");
  });
  done();
  doneLive();
  return longest;
}

/** The longest task of a new reply arriving in a session of `earlier` messages, with the window sync watching it as the app's does. */
async function newReplyInLongSession(earlier: number): Promise<number> {
  BenchSocket.session = earlierMessages(earlier);
  const { transport, socket, container, options, done } = await livePanel();
  const doneSync = withWindowSync(options);
  await transport.loadSession("ses_long");
  await untilShown(container, `Question ${earlier - 2}:`);
  // The window sync posts a long session it was handed when the window is idle: after that, as a reply would come.
  await new Promise((resolve) => requestIdleCallback(resolve));
  await nextFrame();
  const { longest } = await longestTask(async () => {
    for (const text of ["The answer ", "is in the ", "last **three** lines.\n\nNEW-REPLY-END"]) {
      socket.receive({ type: "message", messageId: "new-reply", text });
      await nextFrame();
    }
    socket.receive({ type: "done", messageId: "new-reply" });
    await untilShown(container, "NEW-REPLY-END", true);
  });
  doneSync();
  done();
  return longest;
}

/** Cases left out of a run that names others: those whose name does not hold `only`. */
export interface FormattingResults {
  firstCodeBlock?: number;
  bounded: Record<string, Shown>;
  underTheBound: Record<string, Shown & { expectedTables: number; expectedLists: number }>;
  sessions?: number;
  newReply?: Record<string, number>;
}

export async function runBench({ only }: { only?: string } = {}): Promise<FormattingResults> {
  const runs = (name: string) => only === undefined || name.includes(only);
  (globalThis as { WebSocket: unknown }).WebSocket = BenchSocket;
  // A first pass lets the engine compile the rendering path (no code block: the highlighter must stay unloaded).
  await opened([...earlierMessages(20)], "Question 18:", true);
  const results: FormattingResults = { bounded: {}, underTheBound: {} };
  if (runs("first code block of a window")) results.firstCodeBlock = await firstCodeBlock();

  for (const [name, { text, highlighted }] of Object.entries(BOUNDED_REPLIES)) {
    if (runs(name)) results.bounded[name] = await measured(text, highlighted);
  }
  for (const [name, { text, tables, lists }] of Object.entries(REPLIES_OF_BLOCKS_UNDER_THE_BOUND)) {
    if (runs(name)) results.underTheBound[name] = { ...(await measured(text)), expectedTables: tables, expectedLists: lists };
  }

  if (runs("10,000 sessions listed")) results.sessions = await sessionList(10_000);
  if (runs("a new reply in a session of 50,000 messages")) {
    results.newReply = {};
    for (const earlier of [10, 50_000]) results.newReply[earlier] = await newReplyInLongSession(earlier);
  }
  return results;
}

(globalThis as { runBench?: typeof runBench }).runBench = runBench;
