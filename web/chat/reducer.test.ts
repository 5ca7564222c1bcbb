// @vitest-environment node
import { describe, expect, it } from "vitest";

import type { ChatServerEvent } from "./frames";
import { parseServerFrame } from "./frames";
import { createCursor, createInitialChatState, markRunningTools, reduceChatEvent, withConnectionStatus } from "./reducer";
import type { ActivityEntry, ChatAttachment, ChatConnectionStatus, ChatCursor, ChatMessage, ChatTransportSnapshot } from "./types";

const NOW = 1_700_000_000_000;
const file: ChatAttachment = { id: "f1", type: "file", mimeType: "text/plain", url: "https://x/f1", filename: "a.txt", size: 3 };

function fold(frames: ChatServerEvent[], start: Partial<ChatTransportSnapshot> = {}, cursor: ChatCursor = createCursor()) {
  let state = { ...createInitialChatState(), ...start };
  for (const frame of frames) state = reduceChatEvent(state, frame, cursor, NOW);
  return { state, cursor };
}

const msg = (id: string, content: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  role: "assistant",
  content,
  timestamp: NOW,
  ...extra,
});
const tool = (toolCallId: string, status: string, extra: object = {}): ActivityEntry => ({
  kind: "tool",
  id: `tool-${toolCallId}`,
  toolCallId,
  name: "search",
  status,
  ts: 1,
  ...extra,
});
const ids = (messages: ChatMessage[]) => messages.map((m) => [m.id, m.content, m.streaming ?? null]);

describe("reduceChatEvent", () => {
  const cases: {
    name: string;
    start?: Partial<ChatTransportSnapshot>;
    frames: ChatServerEvent[];
    check: (state: ChatTransportSnapshot, cursor: ChatCursor) => void;
  }[] = [
    {
      name: "session authenticates and clears the error",
      start: { status: "connecting", error: "WebSocket connection error" },
      frames: [{ type: "session", sessionId: "s1" }],
      check: (s) => expect(s).toMatchObject({ sessionId: "s1", status: "authenticated", error: null }),
    },
    {
      name: "status sets the agent state",
      frames: [{ type: "status", state: "thinking" }],
      check: (s) => expect(s.agentState).toBe("thinking"),
    },
    {
      name: "id-less deltas grow one msg- message until final, then the next starts a new one",
      frames: [
        { type: "message", text: "Hel" },
        { type: "message", text: "lo" },
        { type: "message", text: "Hello!", final: true },
        { type: "message", text: "Again" },
      ],
      check: (s, c) => {
        expect(ids(s.messages)).toEqual([
          ["msg-1", "Hello!", false],
          ["msg-2", "Again", true],
        ]);
        expect(c).toEqual({ activeMessageId: "msg-2", messageCounter: 2 });
      },
    },
    {
      name: "named deltas append, replace resets the text, final sets text and attachments",
      frames: [
        { type: "message", messageId: "m1", text: "a", attachments: [file] },
        { type: "message", messageId: "m1", text: "b" },
        { type: "message", messageId: "m1", text: "fresh", replace: true },
        { type: "message", messageId: "m1", text: "done text", final: true, attachments: [file] },
      ],
      check: (s, c) => {
        expect(s.messages).toEqual([msg("m1", "done text", { streaming: false, attachments: [file] })]);
        expect(c.activeMessageId).toBeNull();
        expect(c.messageCounter).toBe(0);
      },
    },
    {
      name: "deltas on a message that had its final frame, or on a finished one, are not merged into it",
      start: { messages: [{ id: "u1", role: "user", content: "question", timestamp: 5 }, msg("old", "history")] },
      frames: [
        { type: "message", messageId: "m1", text: "Hello", final: true },
        { type: "message", messageId: "m1", text: " again" },
        { type: "message", messageId: "m1", text: "rewritten", replace: true },
        { type: "message", messageId: "old", text: " more" },
        { type: "message", messageId: "u1", text: " glued" },
        { type: "message", text: "next" },
      ],
      check: (s, c) => {
        expect(ids(s.messages)).toEqual([
          ["u1", "question", null],
          ["old", "history", null],
          ["m1", "Hello", false],
          ["msg-1", "next", true],
        ]);
        expect(c.activeMessageId).toBe("msg-1");
      },
    },
    {
      name: "attachments of a streaming frame are not used",
      frames: [{ type: "message", messageId: "m1", text: "a", attachments: [file] }],
      check: (s) => expect(s.messages[0].attachments).toBeUndefined(),
    },
    {
      name: "a final frame for an unknown id appends a complete assistant message",
      frames: [{ type: "message", messageId: "m9", text: "whole", final: true }],
      check: (s) => expect(s.messages).toEqual([msg("m9", "whole", { streaming: false })]),
    },
    {
      name: "a final frame may rewrite a message of any role",
      start: { messages: [{ id: "u1", role: "user", content: "draft", timestamp: 5 }] },
      frames: [{ type: "message", messageId: "u1", text: "edited", final: true }],
      check: (s) => expect(s.messages).toEqual([{ id: "u1", role: "user", content: "edited", timestamp: 5, streaming: false }]),
    },
    {
      name: "done ends the streaming message rather than the one it names",
      start: { messages: [msg("B", "b", { streaming: true })] },
      frames: [
        { type: "message", messageId: "A", text: "a" },
        { type: "done", messageId: "B", attachments: [file] },
      ],
      check: (s, c) => {
        expect(s.messages).toEqual([msg("B", "b", { streaming: true }), msg("A", "a", { streaming: false, attachments: [file] })]);
        expect(c.activeMessageId).toBeNull();
      },
    },
    {
      name: "done without any id ends every streaming message; only the last takes the attachments",
      start: { messages: [msg("x", "1", { streaming: true }), msg("y", "2", { streaming: true })] },
      frames: [{ type: "done", attachments: [file] }],
      check: (s) =>
        expect(s.messages).toEqual([msg("x", "1", { streaming: false }), msg("y", "2", { streaming: false, attachments: [file] })]),
    },
    {
      name: "done interrupts running tools, idles the agent and keeps the tool line",
      start: { agentState: "thinking", toolActivity: "search", activity: [tool("t1", "running"), tool("t2", "done")] },
      frames: [{ type: "done" }],
      check: (s) =>
        expect(s).toMatchObject({
          agentState: "idle",
          toolActivity: "search",
          activity: [tool("t1", "interrupted"), tool("t2", "done")],
        }),
    },
    {
      name: "mode-changed sets the mode",
      frames: [{ type: "mode-changed", mode: "voice" }],
      check: (s) => expect(s.mode).toBe("voice"),
    },
    {
      name: "error ends the stream, fails running tools and keeps the connection status",
      start: { status: "authenticated", agentState: "thinking", toolActivity: "search", activity: [tool("t1", "running"), tool("t2", "done")] },
      frames: [
        { type: "message", text: "part" },
        { type: "error", error: "Agent crashed" },
      ],
      check: (s, c) => {
        expect(s).toMatchObject({
          status: "authenticated",
          error: "Agent crashed",
          agentState: "idle",
          toolActivity: null,
          activity: [tool("t1", "failed"), tool("t2", "done")],
        });
        expect(ids(s.messages)).toEqual([["msg-1", "part", false]]);
        expect(c.activeMessageId).toBeNull();
      },
    },
    {
      name: "daemon-status sets the runtime flag",
      frames: [{ type: "daemon-status", connected: false }],
      check: (s) => expect(s.daemonConnected).toBe(false),
    },
    {
      name: "tool-activity shows a running tool and clears on any other status",
      frames: [{ type: "tool-activity", status: "running", name: "browse" }],
      check: (s) => {
        expect(s.toolActivity).toBe("browse");
        expect(reduceChatEvent(s, { type: "tool-activity", status: "done", name: "browse" }, createCursor()).toolActivity).toBeNull();
      },
    },
    {
      name: "suggestions replace the previous list",
      start: { suggestions: [{ label: "old", action: { type: "reply", text: "o" } }] },
      frames: [{ type: "suggestions", suggestions: [{ label: "Open", action: { type: "navigate", path: "/agents" } }] }],
      check: (s) => expect(s.suggestions).toEqual([{ label: "Open", action: { type: "navigate", path: "/agents" } }]),
    },
    {
      name: "user-message appends another participant's message once",
      frames: [
        { type: "user-message", messageId: "p1", text: "hi all", senderId: "u2", senderName: "Ann", attachments: [] },
        { type: "user-message", messageId: "p1", text: "hi all", senderId: "u2", senderName: "Ann" },
      ],
      check: (s) =>
        expect(s.messages).toEqual([{ id: "p1", role: "user", content: "hi all", timestamp: NOW, senderId: "u2", senderName: "Ann" }]),
    },
    {
      name: "the end of an agent-to-agent exchange idles the agent",
      start: { agentState: "thinking" },
      frames: [{ type: "a2a-depth-limit" }],
      check: (s) => expect(s.agentState).toBe("idle"),
    },
    {
      name: "agent-thinking starts an entry, then extends it",
      frames: [
        { type: "agent-thinking", id: "th1", text: "Let me ", ts: 10 },
        { type: "agent-thinking", id: "th1", text: "check", ts: 99 },
      ],
      check: (s) => expect(s.activity).toEqual([{ kind: "thinking", id: "th1", text: "Let me check", ts: 10 }]),
    },
    {
      name: "agent-tool updates keep unsent fields and the first ts",
      frames: [
        { type: "agent-tool", toolCallId: "c1", name: "search", status: "running", ts: 1, summary: "Searching", argsText: "{}" },
        { type: "agent-tool", toolCallId: "c1", name: "search", status: "done", ts: 50, resultText: "3 hits", durationMs: 40 },
      ],
      check: (s) =>
        expect(s.activity).toEqual([
          tool("c1", "done", { summary: "Searching", argsText: "{}", resultText: "3 hits", durationMs: 40 }),
        ]),
    },
    {
      name: "activity-reset drops that reply's thinking and interrupts running tools",
      start: {
        activity: [
          { kind: "thinking", id: "m1", text: "a", ts: 1 },
          { kind: "thinking", id: "m2", text: "b", ts: 2 },
          tool("c1", "running"),
        ],
      },
      frames: [{ type: "activity-reset", messageId: "m1" }],
      check: (s) => expect(s.activity).toEqual([{ kind: "thinking", id: "m2", text: "b", ts: 2 }, tool("c1", "interrupted")]),
    },
    {
      name: "a takeover update keeps its place and first ts, and loses fields it no longer carries",
      frames: [
        { type: "browser-takeover", sessionId: "b1", agentId: "a", instructions: "Log in", status: "awaiting_human", url: "https://x" },
        { type: "browser-takeover", sessionId: "b2", agentId: "a", instructions: "Other", status: "awaiting_human" },
        { type: "browser-takeover", sessionId: "b1", agentId: "a", instructions: "Log in", status: "resolved" },
      ],
      check: (s) =>
        expect(s.takeovers).toEqual([
          { sessionId: "b1", agentId: "a", instructions: "Log in", status: "resolved", ts: NOW },
          { sessionId: "b2", agentId: "a", instructions: "Other", status: "awaiting_human", ts: NOW },
        ]),
    },
  ];

  it.each(cases)("$name", ({ frames, start, check }) => {
    const { state, cursor } = fold(frames, start);
    check(state, cursor);
  });

  it("returns the same snapshot for frames that change nothing", () => {
    const base = fold([
      { type: "session", sessionId: "s1" },
      { type: "user-message", messageId: "p1", text: "x", senderId: "u", senderName: "U" },
      { type: "daemon-status", connected: true },
      { type: "agent-tool", toolCallId: "c1", name: "t", status: "done", ts: 1 },
    ]).state;
    const noOps: ChatServerEvent[] = [
      { type: "session", sessionId: "s1" },
      { type: "user-message", messageId: "p1", text: "x", senderId: "u", senderName: "U" },
      { type: "daemon-status", connected: true },
      { type: "status", state: "idle" },
      { type: "activity-reset", messageId: "unknown" },
      { type: "agent-frobnicate" } as unknown as ChatServerEvent,
    ];
    for (const frame of noOps) expect(reduceChatEvent(base, frame, createCursor()), frame.type).toBe(base);
  });

  it("never changes the snapshot it is given", () => {
    const start = fold([{ type: "message", messageId: "m1", text: "a" }]).state;
    const frozen = structuredClone(start);
    fold([{ type: "message", messageId: "m1", text: "b" }, { type: "done" }], start);
    expect(start).toEqual(frozen);
  });
});

describe("the first connection attempt", () => {
  const through = (statuses: ChatConnectionStatus[]) =>
    statuses.reduce((state, status) => withConnectionStatus(state, status), createInitialChatState());

  it.each<[string, ChatConnectionStatus[], boolean]>([
    ["not yet started", [], true],
    ["on its way up", ["connecting", "authenticating"], true],
    ["up", ["connecting", "authenticating", "authenticated"], false],
    ["refused", ["connecting", "error"], false],
    ["dropped before the session", ["connecting", "authenticating", "disconnected"], false],
    ["a retry after a drop", ["connecting", "disconnected", "connecting", "authenticating"], false],
    ["closed on purpose", ["disconnected"], false],
  ])("%s: first attempt %s", (_name, statuses, first) => {
    expect(through(statuses).firstAttempt).toBe(first);
  });

  it("ends with the session frame that brings the chat up", () => {
    const { state } = fold([{ type: "session", sessionId: "ses_1" }], { status: "authenticating" });
    expect(state).toMatchObject({ status: "authenticated", firstAttempt: false, sessionId: "ses_1" });
  });
});

describe("markRunningTools", () => {
  it("keeps the list when nothing runs and the other entries when something does", () => {
    const idle = [tool("a", "done"), { kind: "thinking" as const, id: "t", text: "", ts: 0 }];
    expect(markRunningTools(idle, "interrupted")).toBe(idle);
    const mixed = [tool("a", "running"), idle[0]];
    const marked = markRunningTools(mixed, "failed");
    expect(marked[0]).toMatchObject({ status: "failed" });
    expect(marked[1]).toBe(idle[0]);
  });
});

describe("parseServerFrame", () => {
  it.each([
    ["not JSON", "{oops"],
    ["a JSON list", "[1,2]"],
    ["a JSON string", '"message"'],
    ["null", "null"],
    ["no type", '{"text":"x"}'],
    ["an unknown type", '{"type":"telepathy"}'],
    ["a message without text", '{"type":"message","messageId":"m1"}'],
    ["a message whose text is not a string", '{"type":"message","text":42}'],
    ["a session without an id", '{"type":"session"}'],
    ["a tool without a call id", '{"type":"agent-tool","name":"x","status":"running","ts":1}'],
    ["a thinking entry with a text ts", '{"type":"agent-thinking","id":"a","text":"b","ts":"now"}'],
    ["a binary frame", new Blob(["{}"])],
    ["an inherited type name", '{"type":"toString"}'],
  ])("drops %s", (_name, data) => {
    expect(parseServerFrame(data)).toBeNull();
  });

  it("keeps valid frames and drops optional fields of the wrong type", () => {
    expect(parseServerFrame('{"type":"done"}')).toEqual({ type: "done" });
    expect(parseServerFrame('{"type":"message","text":"x","final":"yes","messageId":"m"}')).toEqual({
      type: "message",
      text: "x",
      messageId: "m",
    });
    expect(parseServerFrame('{"type":"res","id":"req-1","ok":true,"data":{"a":1}}')).toEqual({
      type: "res",
      id: "req-1",
      ok: true,
      data: { a: 1 },
    });
  });
});
