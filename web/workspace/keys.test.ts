// @vitest-environment node
import { describe, expect, it } from "vitest";
import { matchQuery } from "@tanstack/react-query";
import { projectQueryKeys } from "./projects/keys";
import { teamQueryKeys } from "./teams/keys";

describe("workspace query keys", () => {
  it.each([
    [teamQueryKeys.list(), ["teams", "list"]],
    [teamQueryKeys.list("team_eng"), ["teams", "list", "team_eng"]],
    [teamQueryKeys.detail("t1"), ["teams", "detail", "t1"]],
    [teamQueryKeys.members("t1"), ["teams", "detail", "t1", "members"]],
    [teamQueryKeys.ancestors("t1"), ["teams", "detail", "t1", "ancestors"]],
    [teamQueryKeys.projects("t1"), ["teams", "detail", "t1", "projects"]],
    [teamQueryKeys.files("t1"), ["teams", "detail", "t1", "files"]],
    [projectQueryKeys.list(), ["projects", "list"]],
    [projectQueryKeys.list("p1"), ["projects", "list", "p1"]],
    [projectQueryKeys.list("p1", "active"), ["projects", "list", "p1", "active"]],
    [projectQueryKeys.list(undefined, "archived"), ["projects", "list", undefined, "archived"]],
    [projectQueryKeys.detail("p1"), ["projects", "detail", "p1"]],
    [projectQueryKeys.teams("p1"), ["projects", "detail", "p1", "teams"]],
    [projectQueryKeys.goals("p1"), ["projects", "detail", "p1", "goals"]],
    [projectQueryKeys.files("p1"), ["projects", "detail", "p1", "files"]],
  ])("%j", (key, expected) => expect(key).toEqual(expected));

  // What an invalidation of one key reaches, as the cache matches it.
  const reaches = (filter: readonly unknown[], key: readonly unknown[]) =>
    matchQuery({ queryKey: filter }, { queryKey: key, queryHash: JSON.stringify(key) } as never);

  it.each([
    ["the root reaches every list", teamQueryKeys.all, teamQueryKeys.list("team_eng"), true],
    ["the root reaches every team's files", teamQueryKeys.all, teamQueryKeys.files("t1"), true],
    ["a team reaches its members", teamQueryKeys.detail("t1"), teamQueryKeys.members("t1"), true],
    ["a team does not reach the lists that show it", teamQueryKeys.detail("t1"), teamQueryKeys.list(), false],
    ["nor does one whose id is the lists' name", teamQueryKeys.detail("list"), teamQueryKeys.list("t1"), false],
    ["nor a project whose id is the lists' name", projectQueryKeys.detail("list"), projectQueryKeys.list("p1"), false],
    ["a status-only list is not a sub-level list", projectQueryKeys.list(undefined, "active"), projectQueryKeys.list("active"), false],
    ["the project root reaches a filtered sub-level", projectQueryKeys.all, projectQueryKeys.list("p1", "archived"), true],
    ["teams and projects stay apart", teamQueryKeys.all, projectQueryKeys.list(), false],
  ])("%s", (_, filter, key, expected) => expect(reaches(filter, key)).toBe(expected));
});
