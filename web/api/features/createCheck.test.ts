// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createCheckFailed, createCheckState, createOffered, createCheckText, type CreateCheck, type GivenUpCreate, type ListSoFar } from "./createCheck";

interface Team {
  teamId: string;
  name: string;
}
const identity = { id: (t: Team) => t.teamId, name: (t: Team) => t.name };
const eng = { teamId: "team_eng", name: "Engineering" };
const design = { teamId: "team_design", name: "Design" };
const otherDesign = { teamId: "team_design2", name: "Design" };

/** A check's state as the table gives it; the create in these rows timed out, and sent "Design" unless it says. */
type Stands = CreateCheck<Team> extends infer C ? (C extends unknown ? Omit<C, "reason" | "sent"> & { sent?: string } : never) : never;

const ENDED_AT = 1_000;
const givenUp = (ended: boolean, before = [eng.teamId], name = "Design"): GivenUpCreate => ({
  reason: "timedOut",
  name,
  before: new Set(before),
  watchEndsAt: ENDED_AT,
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
      { state: "found", record: { teamId: "team_held", name: "Held normalised" }, name: "Held normalised", watching: true, sent: "Held normalised" },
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
    expect(createCheckState(given, soFar, identity)).toEqual(expected.state === "none" ? expected : { reason: "timedOut", sent: "Design", ...expected });
  });
});

describe("what a create dialog offers and says while a create given up on is checked", () => {
  const sent = "Design";
  it.each<[CreateCheck<Team>, string, boolean, string | null, boolean]>([
    [{ state: "none" }, "team", true, null, false],
    [
      { reason: "timedOut", sent, state: "checking" },
      "team",
      false,
      "The platform did not answer in time. It may still be making the team named Design: checking whether it was made before you can create it again…",
      false,
    ],
    // Two minutes without it do not prove it was not made.
    [
      { reason: "timedOut", sent, state: "notSeen" },
      "team",
      true,
      "The platform did not answer in time, and the team named Design has not appeared. You can create it again.",
      true,
    ],
    [
      { reason: "timedOut", sent: "Support bot", state: "found", record: design, name: "Support bot", watching: true },
      "agent",
      false,
      "An agent named Support bot now exists. It may be the one you created.",
      false,
    ],
    [
      { reason: "timedOut", sent, state: "found", record: design, name: "Design", watching: false },
      "sub-team",
      true,
      "A sub-team named Design now exists. It may be the one you created.",
      false,
    ],
    [
      { reason: "timedOut", sent, state: "unknown", error: "Team store restarting" },
      "team",
      false,
      "The platform did not answer in time, and whether the team named Design was made could not be checked: Team store restarting",
      true,
    ],
    // Closed while the create was out: its request was cancelled, not answered.
    [
      { reason: "left", sent, state: "checking" },
      "project",
      false,
      "The dialog was closed before the platform answered. It may still be making the project named Design: checking whether it was made before you can create it again…",
      false,
    ],
    [
      { reason: "left", sent, state: "notSeen" },
      "team",
      true,
      "The dialog was closed before the platform answered, and the team named Design has not appeared. You can create it again.",
      true,
    ],
  ])("%j", (check, noun, offered, text, failed) => {
    expect(createOffered(check)).toBe(offered);
    expect(createCheckText(check, noun)).toBe(text);
    expect(createCheckFailed(check)).toBe(failed);
  });
});
