// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createCheckState, type CreateCheck, type GivenUpCreate, type ListSoFar } from "./createCheck";

interface Team {
  teamId: string;
  name: string;
}
const identity = { id: (t: Team) => t.teamId, name: (t: Team) => t.name };
const eng = { teamId: "team_eng", name: "Engineering" };
const design = { teamId: "team_design", name: "Design" };
const otherDesign = { teamId: "team_design2", name: "Design" };

const ENDED_AT = 1_000;
const givenUp = (ended: boolean, before = [eng.teamId]): GivenUpCreate => ({
  name: "Design",
  before: new Set(before),
  lastReadAskedAt: ended ? ENDED_AT : null,
});
const list = (data: Team[] | undefined, more: Partial<ListSoFar<Team>> = {}): ListSoFar<Team> => ({
  data,
  dataUpdatedAt: ENDED_AT + 1,
  isError: false,
  isFetching: false,
  error: null,
  ...more,
});

describe("where a create that timed out stands", () => {
  it.each<[string, GivenUpCreate | null, ListSoFar<Team>, CreateCheck<Team>]>([
    ["no create was given up on", null, list([eng, design]), { state: "none" }],
    ["a record of the name appeared while watching", givenUp(false), list([eng, design]), { state: "made", record: design }],
    ["a record of the name appeared after the watch", givenUp(true), list([eng, design]), { state: "made", record: design }],
    ["one of the name that was listed before is another record", givenUp(true, [eng.teamId, design.teamId]), list([eng, design]), { state: "notMade" }],
    ["of two of the name, the one not listed before", givenUp(true, [eng.teamId, design.teamId]), list([eng, design, otherDesign]), { state: "made", record: otherDesign }],
    ["the watch goes on", givenUp(false), list([eng]), { state: "checking" }],
    ["the last read is still out", givenUp(true), list([eng], { isFetching: true }), { state: "checking" }],
    ["no read came back since the last was asked for", givenUp(true), list([eng], { dataUpdatedAt: ENDED_AT - 1 }), { state: "checking" }],
    [
      "the last read failed",
      givenUp(true),
      list([eng], { isError: true, error: { message: "Team store restarting" }, dataUpdatedAt: ENDED_AT - 1 }),
      { state: "unknown", error: "Team store restarting" },
    ],
    ["a read after the whole watch lacks it", givenUp(true), list([eng]), { state: "notMade" }],
  ])("%s", (_, given, soFar, expected) => {
    expect(createCheckState(given, soFar, identity)).toEqual(expected);
  });
});
