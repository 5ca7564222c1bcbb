// Long sessions opened, searched and exported in a real browser, in a page
// that has the window sync and its bus as every window of the app has them,
// and the longest main-thread task each costs. Run through run.mjs, which
// bundles this file into a page of Debian's Chromium of its own and prints
// what `runBench` returns.

import { chatSyncBus, type ChatSyncMessage } from "../syncBus";
import type { ChatMessage } from "../types";
import { exportChatMarkdown } from "../ui/exportChatMarkdown";
import { BenchSocket, earlierMessages, livePanel, longestTask, nextFrame, untilShown, withWindowSync } from "./benchPanel";

const SESSION_SIZES = [5_000, 20_000, 50_000];

/**
 * Content about 500 characters long on average, as a conversation with an
 * agent has it: questions, and replies of a few paragraphs and a list, some
 * words accented (text the engine stores two bytes a character).
 */
const longerContent = (i: number) =>
  i % 2 === 0
    ? `Question ${i}: how does **part ${i}** work, and what changes when the input grows past its usual size?`
    : [
        `Part ${i} works like this: the request is read, checked against the schema and stored before anything else happens.`,
        `- first step: the service reads the record\n- second step with \`code\`\n- a last step that writes the answer back`,
        i % 10 === 1
          ? "Le résumé de l'étape: déjà prêt, créé à côté du précédent, sans coût supplémentaire pour l'équipe."
          : "In short: nothing is lost when the connection drops, and every record is written exactly once to the store.",
        `See [the docs](https://example.com/docs/part/${i}) for the whole description of this part and its limits.`,
      ].join("\n\n");

/** Query changes as a user types a search, takes it back and clears it, then pastes one that keeps the first message and clears it. */
const SEARCH_TYPED = ["p", "pa", "par", "part", "part ", "part 4", "part 49", "part 4", "part", "", "question", ""];

/** The last "messages-update" the window sync posted, per conversation. */
const posted = new Map<string, ChatMessage[]>();

function watchBus(): void {
  const post = chatSyncBus.post.bind(chatSyncBus);
  chatSyncBus.post = (message: ChatSyncMessage) => {
    if (message.kind === "messages-update") posted.set(message.conversationId, message.messages);
    post(message);
  };
}

/** Until the window sync has posted the conversation's list ending in `lastId`. */
async function untilPosted(conversationId: string, lastId: string): Promise<void> {
  while (posted.get(conversationId)?.at(-1)?.id !== lastId) await nextFrame();
}

/** What an export handed to the browser to download: the file. */
let downloaded: { resolve: (file: Blob) => void } | null = null;

function catchDownloads(): void {
  const files = new Map<string, Blob>();
  const createObjectURL = URL.createObjectURL.bind(URL);
  URL.createObjectURL = (file: Blob | MediaSource) => {
    const url = createObjectURL(file);
    if (file instanceof Blob) files.set(url, file);
    return url;
  };
  // The download itself is left out: what it costs is the browser's, not the page's.
  document.addEventListener(
    "click",
    (event) => {
      const link = event.target;
      if (!(link instanceof HTMLAnchorElement) || !link.download) return;
      event.preventDefault();
      const file = files.get(link.href);
      if (file) downloaded?.resolve(file);
    },
    true,
  );
}

function typeInto(field: HTMLInputElement, value: string): void {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(field, value);
  field.dispatchEvent(new Event("input", { bubbles: true }));
}

const matchesOf = (messages: ChatMessage[], query: string) => messages.filter((m) => m.content.toLowerCase().includes(query.toLowerCase())).length;

/** Until the search bar shows `count` matches (or, for an empty query, no count). */
async function untilCounted(container: HTMLElement, count: number | null): Promise<void> {
  const want = count === null ? null : `${count} ${count === 1 ? "match" : "matches"}`;
  for (;;) {
    await nextFrame();
    const pill = container.querySelector('[role="search"] span:not([aria-hidden])');
    if ((pill?.textContent ?? null) === want) return;
  }
}

export interface LongSessionFigures {
  opened: number;
  searched: number;
  exported: number;
  /** Bytes of the exported file. */
  exportedBytes: number;
}

/** A session of `count` messages opened, searched and exported in one panel, with the window sync watching it. */
async function longSession(count: number): Promise<LongSessionFigures> {
  const messages = earlierMessages(count, longerContent);
  BenchSocket.session = messages;
  const { transport, container, options, done } = await livePanel((shown) => void exportChatMarkdown(shown, "Bench Agent"));
  const doneSync = withWindowSync(options);
  const conversationId = `agent:${options.agentId}`;
  await nextFrame();

  const opened = await longestTask(async () => {
    await transport.loadSession("ses_long");
    await untilShown(container, `Question ${count - 2}:`, true);
    await untilPosted(conversationId, messages[count - 1].id);
  });

  const expected = SEARCH_TYPED.map((query) => (query === "" ? null : matchesOf(messages, query)));
  document.dispatchEvent(new KeyboardEvent("keydown", { key: "f", ctrlKey: true, bubbles: true }));
  await nextFrame();
  const field = container.querySelector<HTMLInputElement>('input[type="search"]')!;
  const searched = await longestTask(async () => {
    for (const [i, query] of SEARCH_TYPED.entries()) {
      typeInto(field, query);
      await untilCounted(container, expected[i]);
    }
    await untilShown(container, `Question ${count - 2}:`);
  });

  const exportButton = container.querySelector<HTMLButtonElement>('button[aria-label="Export conversation as markdown"]')!;
  const exported = await longestTask(
    () =>
      new Promise<Blob>((resolve) => {
        downloaded = { resolve };
        exportButton.click();
      }),
  );
  downloaded = null;

  doneSync();
  done();
  return { opened: opened.longest, searched: searched.longest, exported: exported.longest, exportedBytes: exported.result.size };
}

export async function runBench(): Promise<Record<string, LongSessionFigures>> {
  (globalThis as { WebSocket: unknown }).WebSocket = BenchSocket;
  watchBus();
  catchDownloads();
  // A first pass lets the engine compile the paths measured.
  await longSession(200);
  const results: Record<string, LongSessionFigures> = {};
  for (const count of SESSION_SIZES) results[count] = await longSession(count);
  return results;
}

(globalThis as { runBench?: typeof runBench }).runBench = runBench;
