import { describe, expect, it } from "vitest";
import { listResult, recordResult, TeamRecord } from "./records";

const team = (teamId: unknown, name: unknown = "Engineering") => ({ teamId, name, memberCount: 2 });

describe("reading team answers", () => {
  it.each([
    ["keeps readable records in order", { teams: [team("t1"), team("t2")] }, ["t1", "t2"]],
    ["drops a record without an id or with a wrong type", { teams: [team(""), team("t2"), team(7), team("t3", null)] }, ["t2"]],
    ["reads a missing list as empty", {}, []],
    ["reads a list that is not a list as empty", { teams: "nope" }, []],
    ["reads no data as empty", null, []],
  ])("a list %s", (_, data, ids) => {
    const result = listResult({ ok: true, data }, TeamRecord, "teams");
    expect(result.ok && result.data.map((t) => t.teamId)).toEqual(ids);
  });

  it("passes a failure through with its status", () => {
    expect(listResult({ ok: false, error: "Boom", status: 500 }, TeamRecord, "teams")).toEqual({ ok: false, error: "Boom", status: 500 });
  });

  it("fails a single record that cannot be read, without a status", () => {
    expect(recordResult({ ok: true, data: { name: "x" } }, TeamRecord, "Unreadable team")).toEqual({ ok: false, error: "Unreadable team" });
    expect(recordResult({ ok: true, data: team("t1") }, TeamRecord, "Unreadable team")).toMatchObject({ ok: true, data: { teamId: "t1" } });
  });
});
