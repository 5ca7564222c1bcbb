// @vitest-environment node
import { describe, expect, it } from "vitest";

import { attachmentTypeFor } from "./attachments";
import { collapsedJsonSummary } from "../../ui/markdown/codeText";
import { describeConnectionStatus } from "./describeConnectionStatus";
import { chatExportFileName, chatMarkdown } from "./exportChatMarkdown";
import { formatRelativeTime } from "./format";
import { toSessionRow } from "./sessionRows";
import { formatToolDuration, summarizeToolArgs, toolIconFor, toolStatusColors, toolTitle, TOOL_STATUS_TEXT, toolTone } from "./toolFormat";

describe("tool rows", () => {
  it.each([
    ["read_file", "Read File"],
    ["web--search__v2", "Web Search V2"],
    ["_bash_", "Bash"],
  ])("toolTitle(%s) = %s", (name, title) => expect(toolTitle(name)).toBe(title));

  it.each([
    ["web_search", "search"],
    ["Grep", "search"],
    ["run_shell", "terminal"],
    ["http_get", "globe"],
    ["browse", "globe"],
    ["write_file", "document"],
    ["catalog", "document"],
    ["calculator", "wrench"],
  ])("toolIconFor(%s) = %s", (name, icon) => expect(toolIconFor(name)).toBe(icon));

  it.each([
    [0.4, "0ms"],
    [999.4, "999ms"],
    [1000, "1.0s"],
    [9_940, "9.9s"],
    [12_700, "12s"],
    [60_000, "1m 0s"],
    [125_400, "2m 5s"],
  ])("formatToolDuration(%d) = %s", (ms, text) => expect(formatToolDuration(ms)).toBe(text));

  it.each([
    ["", undefined],
    ["   ", undefined],
    ['{"path":" src/main.ts ","command":"ls"}', "ls"],
    ['{"path":"src/main.ts"}', "src/main.ts"],
    ['{"file_path":"  ","query":"needle"}', "needle"],
    ['{"other":1}', '{"other":1}'],
    ["{not json\nsecond", "{not json"],
    ["\n\n  first line  \nsecond", "first line"],
    ["a".repeat(100), "a".repeat(59) + "…"],
    ["b".repeat(60), "b".repeat(60)],
  ])("summarizeToolArgs(%j) = %j", (args, summary) => expect(summarizeToolArgs(args)).toBe(summary));

  it.each([
    ["running", false, "running", "var(--color-accent)"],
    ["done", false, "done", "var(--color-success)"],
    ["done", true, "failed", "var(--color-danger)"],
    ["failed", false, "failed", "var(--color-danger)"],
    ["interrupted", false, "stopped", "var(--color-warning)"],
    ["whatever", false, "stopped", "var(--color-warning)"],
  ])("status %s (error %s) reads %s in %s", (status, isError, text, accent) => {
    expect(TOOL_STATUS_TEXT[toolTone(status, isError)]).toBe(text);
    expect(toolStatusColors(status, isError).accent).toBe(accent);
  });
});

describe("relative times", () => {
  const now = Date.UTC(2026, 0, 10, 12);
  it.each([
    [30_000, "Just now"],
    [59 * 60_000, "59m ago"],
    [90 * 60_000, "1h ago"],
    [3 * 86_400_000, "3d ago"],
  ])("%d ms ago reads %s", (ago, text) => expect(formatRelativeTime(now - ago, now)).toBe(text));

  it("reads ISO timestamps and gives nothing for unparsable ones", () => {
    expect(formatRelativeTime(new Date(now - 2 * 3_600_000).toISOString(), now)).toBe("2h ago");
    expect(formatRelativeTime("not a date", now)).toBe("");
  });
});

describe("session rows", () => {
  it.each([
    ["no title, 7 messages", { sessionId: "s1", messageCount: 7 }, { id: "s1", title: "7 messages" }],
    ["no title, no count", { sessionId: "s2" }, { id: "s2", title: "0 messages" }],
    [
      "title, preview, both times",
      { sessionId: "s3", title: "Plan", preview: "p", lastMessageAt: "2026-01-02", createdAt: "2026-01-01", type: "group" },
      { id: "s3", title: "Plan", preview: "p", timestamp: "2026-01-02", type: "group" },
    ],
    ["only the creation time", { sessionId: "s4", title: "T", createdAt: 5 }, { id: "s4", title: "T", timestamp: 5 }],
  ])("%s", (_name, summary, row) => expect(JSON.parse(JSON.stringify(toSessionRow(summary)))).toEqual(row));
});

describe("attachments", () => {
  it.each([
    ["image/png", "image"],
    ["video/mp4", "video"],
    ["audio/ogg", "audio"],
    ["application/pdf", "document"],
    ["application/vnd.openxmlformats-officedocument.wordprocessingml.document", "document"],
    ["application/vnd.ms-excel.spreadsheet", "document"],
    ["application/vnd.oasis.opendocument.presentation", "document"],
    ["text/plain", "file"],
    ["application/octet-stream", "file"],
  ])("attachmentTypeFor(%s) = %s", (mime, type) => expect(attachmentTypeFor(mime)).toBe(type));
});

describe("connection status", () => {
  it.each([
    [{ wsConnected: true, daemonConnected: true, error: null, isLoading: true }, "spinner", "Connecting..."],
    [{ wsConnected: true, daemonConnected: null, error: null }, "spinner", "Connecting..."],
    [{ wsConnected: true, daemonConnected: false, error: null }, "spinner", "Waiting for agent..."],
    [{ wsConnected: true, daemonConnected: true, error: "late error" }, "online", "Online"],
    [{ wsConnected: false, daemonConnected: true, error: "Authentication failed" }, "offline", "Authentication failed"],
    [{ wsConnected: false, daemonConnected: null, error: null }, "offline", "Disconnected"],
  ])("%j → %s %s", (state, indicator, text) => expect(describeConnectionStatus(state)).toEqual({ indicator, text }));
});

describe("code blocks", () => {
  const array = (items: number, width: number) => JSON.stringify(Array.from({ length: items }, (_, i) => "v".repeat(width) + i));
  it("sizes the fixtures as meant", () => {
    expect(array(12, 46).length).toBeGreaterThanOrEqual(600);
    expect(array(12, 28).length).toBeLessThan(500);
  });

  it.each([
    ["a 600-character array of 12 items", array(12, 46), "Array (12 items)"],
    ["a 400-character array", array(12, 28), null],
    ["a large object", JSON.stringify(Object.fromEntries(Array.from({ length: 30 }, (_, i) => [`key${i}`, "x".repeat(15)]))), "Object (30 keys)"],
    ["large text that is not JSON", "{".repeat(600), null],
    ["a large JSON string", JSON.stringify("s".repeat(600)), null],
  ])("%s", (_name, code, summary) => {
    expect(collapsedJsonSummary(code)).toBe(summary);
  });
});

describe("export", () => {
  it("names the file after the agent in lower case with hyphens and the UTC time without colons", () => {
    expect(chatExportFileName("Research  Agent Two", new Date(Date.UTC(2026, 2, 4, 5, 6, 7, 890)))).toBe(
      "chat-research-agent-two-2026-03-04T05-06-07.md",
    );
  });

  it("writes a heading per message with the speaker and the ISO time", () => {
    const text = chatMarkdown(
      [
        { id: "1", role: "user", content: "hello", timestamp: Date.UTC(2026, 0, 1) },
        { id: "2", role: "assistant", content: "**hi**", timestamp: Date.UTC(2026, 0, 1, 0, 0, 1) },
      ],
      "Atlas",
    );
    expect(text).toBe(
      "# Chat with Atlas\n\n## User (2026-01-01T00:00:00.000Z)\n\nhello\n\n## Assistant (2026-01-01T00:00:01.000Z)\n\n**hi**\n",
    );
  });
});
