// The chat panel as the benches drive it in a page of Debian's Chromium: a
// panel mounted on its own or on a live transport whose socket the bench
// plays, conversations to fill it with, and the clocks they are read by.

import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";

import { usePopoutSync } from "../popoutSync";
import { chatTransportRegistry } from "../registry";
import { chatUiStore } from "../store";
import type { ChatTransport } from "../transport";
import type { ChatMessage, ChatTransportOptions } from "../types";
import { useChatTransport } from "../useChatTransport";
import { ChatPanel } from "../ui/ChatPanel";
import { formattingBehind } from "../../ui/markdown/formatBudget";
import { createMarkdownComponents } from "../../ui/markdown/markdownComponents";
import { longestTask } from "../../e2e/benchTrace";

export { longestTask };

const components = createMarkdownComponents({ onNavigate: () => {} });

const shortContent = (i: number) =>
  i % 2 === 0
    ? `Question ${i}: how does **part ${i}** work?`
    : `Part ${i} works like this:\n\n- first step\n- second step with \`code\`\n\nSee [the docs](https://example.com/${i}).`;

/** `count` questions and answers half a minute apart, question `i` saying "Question i:", its content written by `contentOf`. */
export function earlierMessages(count: number, contentOf: (i: number) => string = shortContent): ChatMessage[] {
  const start = Date.now() - count * 30_000;
  return Array.from({ length: count }, (_, i) => ({
    id: `old-${i}`,
    role: i % 2 === 0 ? "user" : "assistant",
    content: contentOf(i),
    timestamp: start + i * 30_000,
  }));
}

/** A Markdown reply of about `bytes` characters: paragraphs, lists and code, ending in `end`. */
export function replyOf(bytes: number, end = ""): string {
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

export const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())));

export function deltasOf(text: string, bytes: number): string[] {
  return Array.from({ length: Math.ceil(text.length / bytes) }, (_, i) => text.slice(i * bytes, (i + 1) * bytes));
}

export function mount(): { root: Root; container: HTMLElement; done: () => void } {
  const container = document.createElement("div");
  container.style.height = "800px";
  document.body.appendChild(container);
  const root = createRoot(container);
  return { root, container, done: () => (root.unmount(), container.remove()) };
}

export function Panel({ messages, onExport }: { messages: ChatMessage[]; onExport?: () => void }) {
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
      onExport={onExport}
    />
  );
}

/** Style and layout brought up to date, as the next frame would: most of a delta's cost can be there. */
export function layOut(container: HTMLElement): void {
  void container.offsetHeight;
}

/**
 * Stands in for the chat service's socket: opens at once, frames are handed to
 * the page by `receive`; a session asked for holds `session`'s messages, and
 * the list of past sessions is `sessions`.
 */
export class BenchSocket {
  static latest: BenchSocket | null = null;
  /** The session's messages as the service sends them: written out when set, as a service would have them before it is asked. */
  static sessionText = "[]";
  static set session(messages: ChatMessage[]) {
    BenchSocket.sessionText = JSON.stringify(messages);
  }
  static sessions: object[] = [];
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
  send(text: string): void {
    const frame = JSON.parse(text) as { type: string; id?: string; method?: string };
    if (frame.type !== "req") return;
    const reply = (data: string) => queueMicrotask(() => this.deliver([`{"type":"res","id":${JSON.stringify(frame.id)},"ok":true,"data":${data}}`]));
    if (frame.method === "sessions.get") reply(`{"messages":${BenchSocket.sessionText}}`);
    else reply(JSON.stringify(frame.method === "sessions.list" ? { sessions: BenchSocket.sessions } : null));
  }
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

/** When `marker` is laid out on screen; with `formatted`, once the formatting of everything shown has caught up too. */
export async function untilShown(container: HTMLElement, marker: string, formatted = false): Promise<number> {
  for (;;) {
    await nextFrame();
    // Read after layout, so the time includes laying the text out.
    if (shownWith(container, marker) && !(formatted && formattingBehind())) {
      layOut(container);
      return performance.now();
    }
  }
}

/** Milliseconds from handing `messages` to a fresh panel until `marker` is laid out on screen (and, with `formatted`, formatted). */
export async function opened(messages: ChatMessage[], marker: string, formatted = false): Promise<number> {
  const { root, container, done } = mount();
  await nextFrame();
  const started = performance.now();
  flushSync(() => root.render(<Panel messages={messages} />));
  const shownAt = await untilShown(container, marker, formatted);
  done();
  return shownAt - started;
}

let benchAgent = 0;

/**
 * A panel on a live transport, as the chat screens have it, with its socket
 * open and its session started; `onExport` is offered the messages shown.
 */
export async function livePanel(
  onExport?: (messages: ChatMessage[]) => void,
): Promise<{ transport: ChatTransport; socket: BenchSocket; container: HTMLElement; options: ChatTransportOptions & { agentId: string }; done: () => void }> {
  const options = { chatServiceUrl: "http://127.0.0.1:1", apiKey: "bench", clientType: "desktop", agentId: `ag_bench_${benchAgent++}` };
  function LivePanel() {
    const chat = useChatTransport(options);
    return <Panel messages={chat.messages} onExport={onExport && (() => onExport(chat.messages))} />;
  }
  const { root, container, done } = mount();
  flushSync(() => root.render(<LivePanel />));
  const transport = chatTransportRegistry.getOrCreate(options);
  transport.open();
  while (!BenchSocket.latest || transport.getSnapshot().sessionId === null) await nextFrame();
  const socket = BenchSocket.latest;
  return { transport, socket, container, options, done: () => (transport.close(), done()) };
}

/**
 * The window sync watching the conversation of `options`' agent, as every
 * window of the app has it: its messages are cached and posted on the
 * window-sync bus, which it opens. The result unmounts it and forgets the
 * conversation.
 */
export function withWindowSync(options: ChatTransportOptions & { agentId: string }): () => void {
  chatUiStore.upsertConversation({ kind: "agent", conversationId: `agent:${options.agentId}`, agentId: options.agentId, agentName: "Bench" });
  function Sync() {
    usePopoutSync({ agentConnection: options });
    return null;
  }
  const sync = mount();
  flushSync(() => sync.root.render(<Sync />));
  return () => (sync.done(), chatUiStore.reset());
}

/** A panel on a live transport; `frames` arrive at once, and the result is the time until `marker` shows. */
export async function live(frames: (messageId: string) => object[], marker: string): Promise<{ folded: number; shown: number }> {
  const { socket, container, done } = await livePanel();
  const texts = frames("reply").map((frame) => JSON.stringify(frame));
  const started = performance.now();
  socket.deliver(texts);
  const lastSent = performance.now();
  const shownAt = await untilShown(container, marker);
  done();
  return { folded: lastSent - started, shown: shownAt - lastSent };
}
