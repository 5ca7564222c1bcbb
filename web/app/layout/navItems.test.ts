// @vitest-environment node
import { describe, expect, it } from "vitest";
import { isNavItemActive, SIDEBAR_NAV_ITEMS } from "./navItems";

describe("sidebar navigation", () => {
  it("has the ten items in order", () => {
    expect(SIDEBAR_NAV_ITEMS.map((i) => [i.path, i.label])).toEqual([
      ["/", "Home"],
      ["/agents", "Agents"],
      ["/teams", "Teams"],
      ["/projects", "Projects"],
      ["/knowledge", "Knowledge"],
      ["/connections", "Connections"],
      ["/billing", "Billing"],
      ["/usage", "Usage"],
      ["/settings", "Settings"],
      ["/account", "Account"],
    ]);
  });

  it.each([
    ["/", ["Home"]],
    ["/agents", ["Agents"]],
    ["/agents/a1", ["Agents"]],
    ["/agentsx", []],
    ["/teams/t1/goals", ["Teams"]],
    ["/onboarding", []],
  ])("on %s the active items are %j", (pathname, active) => {
    expect(SIDEBAR_NAV_ITEMS.filter((i) => isNavItemActive(i, pathname)).map((i) => i.label)).toEqual(active);
  });
});
