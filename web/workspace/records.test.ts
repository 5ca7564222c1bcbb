// @vitest-environment node
import { describe, expect, it } from "vitest";
import { readAnswer, type Answer } from "../api";
import { answers } from "./records";

const team = (teamId: unknown, name: unknown = "Engineering") => ({ teamId, name, memberCount: 2 });

describe("reading team answers", () => {
  it.each([
    ["keeps readable records in order", { teams: [team("t1"), team("t2")] }, ["t1", "t2"]],
    ["drops a record without an id or with a wrong type", { teams: [team(""), team("t2"), team(7), team("t3", null)] }, ["t2"]],
    ["reads a missing list as empty", {}, []],
    ["reads no data as empty", null, []],
  ])("a list %s", (_, data, ids) => {
    const result = readAnswer(answers.teams, { ok: true, data });
    expect(result.ok && result.data.map((t) => t.teamId)).toEqual(ids);
  });

  it("fails a list that is not a list rather than showing it as empty", () => {
    expect(readAnswer(answers.teams, { ok: true, data: { teams: "nope" } })).toEqual({
      ok: false,
      error: "The platform sent a list of teams this app cannot read.",
    });
  });

  it("passes a failure through with its status", () => {
    expect(readAnswer(answers.teams, { ok: false, error: "Boom", status: 500 })).toEqual({ ok: false, error: "Boom", status: 500 });
  });

  it.each<[string, Answer<unknown>, unknown]>([
    ["team", answers.teamFor("t1"), team("t2")],
    ["project", answers.projectFor("p1"), { projectId: "p2", name: "Desktop", status: "active" }],
  ])("fails a %s record that names another id than its page's", (noun, answer, data) => {
    expect(readAnswer(answer, { ok: true, data })).toEqual({ ok: false, error: `The platform sent another ${noun} than the one asked for.` });
  });

  it("fails a single record that cannot be read, without a status", () => {
    expect(readAnswer(answers.team, { ok: true, data: { name: "x" } })).toEqual({
      ok: false,
      error: "The platform sent a team this app cannot read.",
    });
    expect(readAnswer(answers.team, { ok: true, data: team("t1") })).toMatchObject({ ok: true, data: { teamId: "t1" } });
  });
});
