// @vitest-environment node
import { describe, expect, it } from "vitest";
import { encodePath, filePath, path } from "./path";

describe("path", () => {
  it.each([
    ["plain id", "agt_1", "/agents/agt_1/start"],
    ["slash", "a/b", "/agents/a%2Fb/start"],
    ["query and fragment", "a?b#c", "/agents/a%3Fb%23c/start"],
    ["space and unicode", "ä b", "/agents/%C3%A4%20b/start"],
    ["percent", "100%", "/agents/100%25/start"],
    ["dots inside an id", "a..b", "/agents/a..b/start"],
    ["backslash", "..\\x", "/agents/..%5Cx/start"],
  ])("encodes an id with a %s as one segment", (_label, id, expected) => {
    expect(path`/agents/${id}/start`).toEqual({ ok: true, path: expected });
  });

  it.each(["", ".", "..", null, undefined, "\uD800"])("refuses the id %j", (id) => {
    const route = path`/agents/${id}/start`;
    expect(route.ok).toBe(false);
  });

  it("writes numbers as decimal segments", () => {
    expect(path`/limits/${0}`).toEqual({ ok: true, path: "/limits/0" });
  });

  it.each([
    ["notes/todo.md", "notes/todo.md"],
    ["my notes/a b.md", "my%20notes/a%20b.md"],
    ["a?b/c#d", "a%3Fb/c%23d"],
    ["single.md", "single.md"],
  ])("keeps the slashes of the file path %j", (raw, expected) => {
    expect(encodePath(raw)).toEqual({ ok: true, path: expected });
    expect(path`/files/${filePath(raw)}`).toEqual({ ok: true, path: `/files/${expected}` });
  });

  it.each(["", "/abs", "trailing/", "a//b", "./a", "a/./b", "../a", "a/..", "a/../b"])(
    "refuses the file path %j",
    (raw) => {
      expect(encodePath(raw).ok).toBe(false);
    },
  );

  it("names the offending piece in its refusal", () => {
    expect(path`/files/${filePath("docs/../x")}`).toEqual({ ok: false, error: 'Invalid path segment ".."' });
  });
});
