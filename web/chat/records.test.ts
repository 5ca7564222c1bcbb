// @vitest-environment node
import { describe, expect, it, vi } from "vitest";

import { parseServerFrame } from "./frames";
import { MESSAGES_PER_TASK, validMessages, validMessagesInTasks, validSessionSummaries } from "./records";

const image = { id: "f1", type: "image", mimeType: "image/png", url: "https://store/x.png", filename: "x.png", size: 4 };
const reply = { label: "More", action: { type: "reply", text: "Tell me more" } };

describe("list items of a frame", () => {
  it.each([
    ["message", { type: "message", text: "hi", final: true, attachments: [null, image, 7, { url: 1, filename: "n" }] }, "attachments", [image]],
    ["user-message", { type: "user-message", messageId: "u", text: "hi", senderId: "s", senderName: "Sam", attachments: [image, null] }, "attachments", [image]],
    ["done", { type: "done", attachments: ["x", image] }, "attachments", [image]],
    [
      "suggestions",
      {
        type: "suggestions",
        suggestions: [null, { label: { text: "object label" }, action: reply.action }, { label: "Go", action: { type: "navigate" } }, reply, { label: "Odd", action: { type: "teleport" } }],
      },
      "suggestions",
      [reply],
    ],
  ])("a %s frame keeps its good items and drops the bad ones", (_type, raw, field, expected) => {
    const frame = parseServerFrame(JSON.stringify(raw)) as unknown as Record<string, unknown>;
    expect(frame).not.toBeNull();
    expect(frame[field]).toEqual(expected);
  });

  it("fills what an attachment may lack and shows an unknown type as a file", () => {
    const frame = parseServerFrame(JSON.stringify({ type: "done", attachments: [{ id: 9, type: "hologram", url: "u", filename: "f", size: -3 }] }));
    expect(frame).toMatchObject({ attachments: [{ id: "9", type: "file", mimeType: "", url: "u", filename: "f", size: 0 }] });
  });
});

/** A history with a bad record at the end of each slice, one at the start of the next, and others between. */
const longHistory = (count: number) =>
  Array.from({ length: count }, (_, i) =>
    i % MESSAGES_PER_TASK === MESSAGES_PER_TASK - 1 || i % MESSAGES_PER_TASK === 0 || i % 7 === 3
      ? { id: `bad${i}`, role: "user", content: i }
      : { id: `m${i}`, role: i % 2 === 0 ? "user" : "assistant", content: `message ${i}`, timestamp: i },
  );

describe("a long history read over several tasks", () => {
  it("keeps what a reading at once keeps, in order, whichever slice a bad record falls in", async () => {
    const history = longHistory(MESSAGES_PER_TASK * 2 + 5);
    const kept = await validMessagesInTasks(history);
    expect(kept).toEqual(validMessages(history));
    expect(kept.some((m) => m.id.startsWith("bad"))).toBe(false);
    await expect(validMessagesInTasks({ 0: history[1] })).resolves.toEqual([]);
  });

  it("checks one slice per task, none in the task that asked", async () => {
    vi.useFakeTimers();
    try {
      let done = false;
      void validMessagesInTasks(longHistory(MESSAGES_PER_TASK * 3)).then(() => (done = true));
      let tasks = 0;
      for (; !done; tasks++) await vi.runOnlyPendingTimersAsync();
      expect(tasks).toBe(3);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("messages of a loaded session", () => {
  it("keeps well-formed messages, drops the rest, and never shows one as streaming", () => {
    const messages = validMessages([
      { id: "m1", role: "user", content: "hello", timestamp: 10, attachments: [null, image] },
      null,
      { id: "m2", role: "assistant", content: { md: "x" }, timestamp: 11 },
      { id: "m3", role: "system", content: "x", timestamp: 12 },
      { id: "m4", role: "assistant", content: "hi", timestamp: "2026-01-02T03:04:05Z", streaming: true },
      { id: "m5", role: "assistant", content: "no time" },
    ]);
    expect(messages).toEqual([
      { id: "m1", role: "user", content: "hello", timestamp: 10, attachments: [image] },
      { id: "m4", role: "assistant", content: "hi", timestamp: Date.parse("2026-01-02T03:04:05Z") },
    ]);
  });

  it("reads a list that is not a list as empty", () => {
    expect(validMessages({ 0: { id: "m" } })).toEqual([]);
    expect(validSessionSummaries("nope")).toEqual([]);
  });

  it("keeps session summaries that name a session, with only their well-typed fields", () => {
    expect(validSessionSummaries([{ sessionId: "s1", title: { t: 1 }, messageCount: 3 }, { title: "no id" }, null])).toEqual([
      { sessionId: "s1", messageCount: 3 },
    ]);
  });
});
