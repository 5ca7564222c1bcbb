// @vitest-environment node
import { describe, expect, it } from "vitest";
import { agentRoute } from "./agentRoute";
import { takeoverPath } from "./ui/BrowserTakeoverCard";

describe("agentRoute", () => {
  it.each([
    ["a plain id", "ag_1", "/agents/ag_1"],
    ["a slash stays inside the one segment", "team/ava", "/agents/team%2Fava"],
    ["an encoded slash is kept as sent", "team%2Fava", "/agents/team%252Fava"],
    ["a query or fragment mark", "a?b#c", "/agents/a%3Fb%23c"],
    ["an id the router would fold away", "..", "/agents"],
  ])("%s", (_, agentId, route) => expect(agentRoute(agentId)).toBe(route));

  it("a takeover link names the agent through the same encoder", () => {
    const entry = { agentId: "team/ava", sessionId: "s 1" } as Parameters<typeof takeoverPath>[0];
    expect(takeoverPath(entry)).toBe("/agents/team%2Fava?tab=browser&session=s%201");
    expect(takeoverPath({ ...entry, agentId: ".." })).toBe("/agents");
  });
});
