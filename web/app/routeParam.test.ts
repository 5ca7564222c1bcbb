// @vitest-environment node
import { describe, expect, it } from "vitest";
import { path } from "../api";
import { routeParam } from "./routeParam";

describe("a record id read from its page's address", () => {
  it.each(["plain", "a/b", "a%2Fb", "a%252Fb", "%", "100%25", "a?b", "a#b", "ä b", "..x", "a\\b"])(
    "the address built for %j names that id again",
    (id) => {
      const page = path`/teams/${id}`;
      if (!page.ok) throw new Error(page.error);
      expect(routeParam("/teams/:id", page.path, "id")).toBe(id);
    },
  );

  it.each([
    ["a segment encoded once", "/teams/a%2Fb", "a/b"],
    ["a segment that does not decode stays as it is", "/teams/100%", "100%"],
    ["a lower-case escape", "/teams/a%2fb", "a/b"],
    ["another route", "/projects/p1", undefined],
    ["no id", "/teams/", undefined],
  ])("%s", (_name, address, id) => {
    expect(routeParam("/teams/:id", address, "id")).toBe(id);
  });

  it("reads a parameter in the middle of the address", () => {
    expect(routeParam("/agent/:id/chat", "/agent/a%252Fb/chat", "id")).toBe("a%2Fb");
  });
});
