// @vitest-environment node
import { describe, expect, it } from "vitest";
import { activeTab, withParam } from "./urlState";

describe("withParam", () => {
  it.each([
    ["sets a parameter and keeps the others", "status=active", "parent", "p1", "status=active&parent=p1"],
    ["replaces a parameter", "parent=p1&status=active", "parent", "p2", "parent=p2&status=active"],
    ["removes it for no value", "parent=p1&status=active", "parent", undefined, "status=active"],
    ["removes it for an empty value", "tab=goals", "tab", "", ""],
  ])("%s", (_, before, name, value, after) => {
    const params = new URLSearchParams(before);
    expect(withParam(params, name, value).toString()).toBe(after);
    expect(params.toString()).toBe(before);
  });
});

describe("activeTab", () => {
  const keys = ["members", "projects", "sub-teams"] as const;
  it.each([
    ["projects", "projects"],
    ["sub-teams", "sub-teams"],
    [null, "members"],
    ["", "members"],
    ["Projects", "members"],
    ["nonsense", "members"],
  ])("%s → %s", (value, tab) => expect(activeTab(value, keys, "members")).toBe(tab));
});
