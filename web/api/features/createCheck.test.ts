// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createCheckState, createOffered, createCheckText, type CreateCheck, type GivenUpCreate, type ListSoFar } from "./createCheck";

interface Team {
  teamId: string;
  name: string;
}
const identity = { id: (t: Team) => t.teamId, name: (t: Team) => t.name };
const eng = { teamId: "team_eng", name: "Engineering" };
const design = { teamId: "team_design", name: "Design" };
const otherDesign = { teamId: "team_design2", name: "Design" };

/** A check's state as the table gives it; the create in these rows timed out. */
type Stands = CreateCheck<Team> extends infer C ? (C extends unknown ? Omit<C, "reason"> : never) : never;

const ENDED_AT = 1_000;
const givenUp = (ended: boolean, before = [eng.teamId], name = "Design"): GivenUpCreate => ({
  reason: "timedOut",
  name,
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
  it.each<[string, GivenUpCreate | null, ListSoFar<Team>, Stands]>([
    ["no create was given up on", null, list([eng, design]), { state: "none" }],
    ["a record of the name appeared while watching", givenUp(false), list([eng, design]), { state: "found", record: design, name: "Design", watching: true }],
    ["a record of the name appeared after the watch", givenUp(true), list([eng, design]), { state: "found", record: design, name: "Design", watching: false }],
    [
      "a name sent with runs of white space is found as the platform stores it",
      givenUp(false, [eng.teamId], "Held  \tnormalised"),
      list([eng, { teamId: "team_held", name: "Held normalised" }]),
      { state: "found", record: { teamId: "team_held", name: "Held normalised" }, name: "Held normalised", watching: true },
    ],
    ["one of the name that was listed before is another record", givenUp(true, [eng.teamId, design.teamId]), list([eng, design]), { state: "notSeen" }],
    [
      "of two of the name, the one not listed before",
      givenUp(true, [eng.teamId, design.teamId]),
      list([eng, design, otherDesign]),
      { state: "found", record: otherDesign, name: "Design", watching: false },
    ],
    ["the watch goes on", givenUp(false), list([eng]), { state: "checking" }],
    ["the last read is still out", givenUp(true), list([eng], { isFetching: true }), { state: "checking" }],
    ["no read came back since the last was asked for", givenUp(true), list([eng], { dataUpdatedAt: ENDED_AT - 1 }), { state: "checking" }],
    [
      "the last read failed",
      givenUp(true),
      list([eng], { isError: true, error: { message: "Team store restarting" }, dataUpdatedAt: ENDED_AT - 1 }),
      { state: "unknown", error: "Team store restarting" },
    ],
    ["a read after the whole watch lacks it", givenUp(true), list([eng]), { state: "notSeen" }],
  ])("%s", (_, given, soFar, expected) => {
    expect(createCheckState(given, soFar, identity)).toEqual(expected.state === "none" ? expected : { ...expected, reason: "timedOut" });
  });
});

describe("what a create dialog offers while a create that timed out is checked", () => {
  it.each<[CreateCheck<Team>, string, boolean, string | null]>([
    [{ state: "none" }, "team", true, null],
    [{ reason: "timedOut", state: "checking" }, "team", false, "The platform did not answer in time. It may still be making the team"],
    // Two minutes without it do not prove it was not made.
    [{ reason: "timedOut", state: "notSeen" }, "team", true, "The platform did not answer in time, and the team has not appeared. You can create it again."],
    [{ reason: "timedOut", state: "found", record: design, name: "Support bot", watching: true }, "agent", false, "An agent named Support bot now exists. It may be the one you created."],
    [{ reason: "timedOut", state: "found", record: design, name: "Design", watching: false }, "sub-team", true, "A sub-team named Design now exists. It may be the one you created."],
    [{ reason: "timedOut", state: "unknown", error: "Team store restarting" }, "team", false, "could not be checked: Team store restarting"],
    // Closed while the create was out: its request was cancelled, not answered.
    [{ reason: "left", state: "checking" }, "project", false, "The dialog was closed before the platform answered. It may still be making the project"],
    [{ reason: "left", state: "notSeen" }, "team", true, "The dialog was closed before the platform answered, and the team has not appeared."],
  ])("%j", (check, noun, offered, text) => {
    expect(createOffered(check)).toBe(offered);
    if (text === null) expect(createCheckText(check, noun)).toBeNull();
    else expect(createCheckText(check, noun)).toContain(text);
  });
});
