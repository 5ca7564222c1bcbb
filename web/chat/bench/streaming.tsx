// Streams a reply into a chat panel and reports what each delta costs to
// render. Run through run.mjs, which bundles this file and provides a DOM.

import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import { createCursor, createInitialChatState, reduceChatEvent } from "../reducer";
import type { ChatMessage, ChatTransportSnapshot } from "../types";
import { ChatPanel } from "../ui/ChatPanel";
import { createMarkdownComponents } from "../ui/markdownComponents";

const DELTAS = 500;
const WARMUP_DELTAS = 25;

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

function replyText(paragraphs: number): string {
  const paragraph = (i: number) =>
    `Paragraph ${i} explains the change in plain words, with *emphasis*, a [link](https://example.com/p${i}) and \`inline code\`; it runs long enough to wrap over a few lines.`;
  const list = ["- first point", "- second point with **bold**", "- third point"].join("\n");
  const code = ["```ts", "export function add(a: number, b: number): number {", "  return a + b;", "}", "```"].join("\n");
  return [...Array.from({ length: paragraphs }, (_, i) => paragraph(i + 1)), list, code].join("\n\n");
}

function deltasOf(text: string, count: number): string[] {
  const size = Math.ceil(text.length / count);
  return Array.from({ length: count }, (_, i) => text.slice(i * size, (i + 1) * size)).filter((d) => d.length > 0);
}

/** Mean milliseconds of rendering one delta. */
function measure(earlier: number, paragraphs: number): number {
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  const components = createMarkdownComponents({ onNavigate: () => {} });
  const render = (snapshot: ChatTransportSnapshot) =>
    flushSync(() =>
      root.render(
        <ChatPanel
          title="Bench"
          status={{ wsConnected: true, daemonConnected: true, error: null }}
          messages={snapshot.messages}
          isStreaming={snapshot.messages.some((m) => m.streaming === true)}
          onSend={() => {}}
          inputDisabled={false}
          unreadCount={0}
          markdownComponents={components}
        />,
      ),
    );

  let snapshot: ChatTransportSnapshot = { ...createInitialChatState(), messages: earlierMessages(earlier) };
  const cursor = createCursor();
  render(snapshot);

  let total = 0;
  let measured = 0;
  deltasOf(replyText(paragraphs), DELTAS).forEach((text, i) => {
    snapshot = reduceChatEvent(snapshot, { type: "message", messageId: "reply", text }, cursor);
    const started = performance.now();
    render(snapshot);
    const spent = performance.now() - started;
    if (i >= WARMUP_DELTAS) {
      total += spent;
      measured += 1;
    }
  });
  root.unmount();
  container.remove();
  return total / measured;
}

/**
 * Mean milliseconds of posting a delta's whole message list on a broadcast
 * channel, as the window sync does for every change of the last message.
 */
function measureSyncPost(earlier: number): number {
  const channel = new BroadcastChannel("zelm-chat-bench");
  let snapshot: ChatTransportSnapshot = { ...createInitialChatState(), messages: earlierMessages(earlier) };
  const cursor = createCursor();
  let total = 0;
  const deltas = deltasOf(replyText(1), DELTAS);
  for (const text of deltas) {
    snapshot = reduceChatEvent(snapshot, { type: "message", messageId: "reply", text }, cursor);
    const started = performance.now();
    channel.postMessage({ kind: "messages-update", conversationId: "agent:bench", messages: snapshot.messages });
    total += performance.now() - started;
  }
  channel.close();
  return total / deltas.length;
}

export function run(): void {
  // A first pass lets the engine compile the rendering path, so the first figure is not the slowest by accident.
  measure(10, 1);
  const results: Record<string, number> = {};
  for (const earlier of [10, 1000]) {
    for (const paragraphs of [1, 50]) {
      const ms = measure(earlier, paragraphs);
      results[`${earlier}/${paragraphs}`] = ms;
      console.log(
        `${String(earlier).padStart(5)} earlier messages, reply of ${String(paragraphs).padStart(2)} paragraph(s): ${ms.toFixed(3)} ms per delta`,
      );
    }
  }
  const ratio = (a: string, b: string) => (results[a] / results[b]).toFixed(2);
  console.log(`1,000 vs 10 earlier messages: ${ratio("1000/1", "10/1")}x (1 paragraph), ${ratio("1000/50", "10/50")}x (50 paragraphs); target within 1.5x`);
  for (const earlier of [10, 1000]) {
    console.log(`window-sync post of the message list, ${earlier} earlier messages: ${measureSyncPost(earlier).toFixed(3)} ms per delta`);
  }
  console.log(`50 vs 1 paragraph: ${ratio("10/50", "10/1")}x (10 earlier), ${ratio("1000/50", "1000/1")}x (1,000 earlier); target within 2x`);
}
