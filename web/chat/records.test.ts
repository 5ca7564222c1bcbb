// @vitest-environment node
import { describe, expect, it } from "vitest";

import { parseServerFrame } from "./frames";
import { validMessages, validSessionSummaries } from "./records";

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
