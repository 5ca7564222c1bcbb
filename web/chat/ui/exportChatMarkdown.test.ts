// The exported file of a conversation of any length: the bytes of its whole
// text, written over several tasks when it is long.
import { afterEach, describe, expect, it, vi } from "vitest";

import type { ChatMessage } from "../types";
import { chatMarkdown, chatMarkdownBytes, EXPORTED_PER_TASK, exportChatMarkdown } from "./exportChatMarkdown";

const message = (i: number, content: string): ChatMessage => ({
  id: `m${i}`,
  role: i % 2 === 0 ? "user" : "assistant",
  content,
  timestamp: Date.UTC(2026, 0, 1) + i * 1000,
});
const conversation = (...contents: string[]) => contents.map((content, i) => message(i, content));

/** The bytes of the parts one after the other, as a Blob of them holds them. */
const joined = (parts: ArrayLike<number>[]) => Buffer.concat(parts.map((part) => Buffer.from(Uint8Array.from(part))));

/** The file's text in UTF-8, as `chatMarkdown` writes it at once. */
const wholeText = (messages: ChatMessage[], agentName: string) => Buffer.from(new TextEncoder().encode(chatMarkdown(messages, agentName)));

function readBlob(blob: Blob): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

const slice = EXPORTED_PER_TASK;

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the exported file", () => {
  it.each([
    ["no messages", conversation()],
    ["accents, emoji and a lone surrogate at a message's end", conversation("Déjà vu 👋🏽", "née\uD83D", "\uDC4B starts alone", "")],
    [
      "messages past several slices, one longer than a slice, halves of a pair at a slice's end and the next one's start",
      conversation("a".repeat(slice) + "\uD83D", "\uDC4B" + "é".repeat(slice / 2), "b".repeat(slice * 2), "👋".repeat(slice / 3), "end"),
    ],
  ])("holds the bytes of the whole text: %s", async (_name, messages) => {
    const parts = await chatMarkdownBytes(messages, "Ava Two");
    // Compared as buffers: millions of bytes compare at once.
    expect(joined(parts).equals(wholeText(messages, "Ava Two"))).toBe(true);
  });

  it("is written a slice per task, none in the task that asked", async () => {
    vi.useFakeTimers();
    let parts: Uint8Array[] | null = null;
    void chatMarkdownBytes(conversation("a".repeat(slice), "b".repeat(slice), "c"), "Ava").then((done) => (parts = done));
    let tasks = 0;
    for (; parts === null; tasks++) await vi.runOnlyPendingTimersAsync();
    expect(tasks).toBe(3);
  });

  it("is downloaded as Markdown under the agent's name and its object URL released", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(Date.UTC(2026, 2, 4, 5, 6, 7));
    const files = new Map<string, Blob>();
    URL.createObjectURL = (blob: Blob) => (files.set("blob:export", blob), "blob:export");
    URL.revokeObjectURL = (url: string) => void files.delete(url);
    const clicked: { name: string; file: Blob | undefined }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ name: this.download, file: files.get(this.getAttribute("href") ?? "") });
    });
    const messages = conversation("hello", "**hi** 👋");

    await exportChatMarkdown(messages, "Ava Two");
    expect(clicked).toHaveLength(1);
    expect(clicked[0].name).toBe("chat-ava-two-2026-03-04T05-06-07.md");
    expect(clicked[0].file?.type).toBe("text/markdown");
    expect(joined([await readBlob(clicked[0].file!)])).toEqual(wholeText(messages, "Ava Two"));
    expect(files.size).toBe(0);
    expect(document.querySelector("a")).toBeNull();
  });
});
