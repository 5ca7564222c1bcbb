// @vitest-environment node
// What the window sync posts on the bus as a conversation changes, and when.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { createConversationSyncMemory, POSTED_AT_ONCE, syncConversationMessages } from "./popoutSync";
import { chatUiStore } from "./store";
import { chatSyncBus, type ChatSyncMessage } from "./syncBus";
import type { ChatMessage } from "./types";

const message = (i: number, content = `message ${i}`): ChatMessage => ({
  id: `m${i}`,
  role: i % 2 === 0 ? "user" : "assistant",
  content,
  timestamp: i,
});
const conversation = (count: number) => Array.from({ length: count }, (_, i) => message(i));

let posted: ChatSyncMessage[];

beforeEach(() => {
  vi.useFakeTimers();
  posted = [];
  vi.spyOn(chatSyncBus, "post").mockImplementation((m) => void posted.push(m));
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  chatUiStore.reset();
});

/** Hands the conversation's lists to the sync as its transport would, one snapshot each; one memory serves a window's conversations. */
function syncing(conversationId = "agent:a", memory = createConversationSyncMemory()) {
  return (messages: ChatMessage[]) => syncConversationMessages(conversationId, { messages, historyEpoch: 0 }, memory, true);
}

const summary = (m: ChatSyncMessage) =>
  m.kind === "messages-update" ? `list of ${m.messages.length}` : m.kind === "message-update" ? `one: ${m.message.content}` : m.kind;

describe("the window sync on the bus", () => {
  it("posts a short conversation loaded in the task that loaded it, and its new messages alone", () => {
    const sync = syncing();
    const list = conversation(POSTED_AT_ONCE);
    sync(list);
    sync([...list, message(POSTED_AT_ONCE, "new")]);
    expect(posted.map(summary)).toEqual([`list of ${POSTED_AT_ONCE}`, "one: new"]);
  });

  it("posts a long conversation whole in a later task, the latest list of it, and nothing of it before", async () => {
    const sync = syncing();
    const list = conversation(POSTED_AT_ONCE + 1);
    sync(list);
    // A reply starts and grows before the window is idle: it waits with the list it belongs to.
    const reply = message(POSTED_AT_ONCE + 1, "The");
    sync([...list, reply]);
    sync([...list, { ...reply, content: "The answer" }]);
    expect(posted).toEqual([]);
    expect(chatUiStore.getCachedMessages("agent:a")).toHaveLength(POSTED_AT_ONCE + 2);

    await vi.runAllTimersAsync();
    expect(posted).toHaveLength(1);
    expect(posted[0]).toEqual({ kind: "messages-update", conversationId: "agent:a", messages: [...list, { ...reply, content: "The answer" }] });

    // Once it is out, more of the reply goes alone again.
    sync([...list, { ...reply, content: "The answer is 42" }]);
    expect(posted.map(summary).slice(1)).toEqual(["one: The answer is 42"]);
    await vi.runAllTimersAsync();
    expect(posted).toHaveLength(2);
  });

  it("posts the latest list of each conversation waiting, one a task, even one that became short", async () => {
    const memory = createConversationSyncMemory();
    const first = syncing("agent:a", memory);
    const second = syncing("agent:b", memory);
    first(conversation(POSTED_AT_ONCE + 5));
    second(conversation(POSTED_AT_ONCE * 2));
    // A new conversation started in the second while it waited.
    second([message(0, "hello")]);
    expect(posted).toEqual([]);
    await vi.advanceTimersToNextTimerAsync();
    expect(posted).toHaveLength(1);
    await vi.runAllTimersAsync();
    expect(posted.map((m) => m.kind === "messages-update" && [m.conversationId, m.messages.length])).toEqual([
      ["agent:a", POSTED_AT_ONCE + 5],
      ["agent:b", 1],
    ]);
  });
});
