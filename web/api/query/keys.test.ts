// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createQueryKeys, createRootedQueryKeys, keysNamed } from "./keys";

describe("createQueryKeys", () => {
  it("puts the root and the key's name before the builder's parts", () => {
    const keys = createQueryKeys("billing", { balance: (org: string | null) => ["balance", org] as const });
    expect(keys.all).toEqual(["billing"]);
    expect(keys.balance("o1")).toEqual(["billing", "balance", "balance", "o1"]);
  });

  it("gives new lists on each call, so callers cannot corrupt each other's keys", () => {
    const keys = createQueryKeys("files", { list: (agentId: string) => [agentId] as const });
    const first = keys.list("a1") as unknown as unknown[];
    first.push("mutated");
    expect(keys.list("a1")).toEqual(["files", "list", "a1"]);
  });

  it("rooted keys leave the name out, and a name's prefix reaches all of its keys", () => {
    const teams = createRootedQueryKeys("teams", { members: (teamId: string) => [teamId, "members"] as const });
    expect(teams.all).toEqual(["teams"]);
    expect(teams.members("t1")).toEqual(["teams", "t1", "members"]);
    const knowledge = createQueryKeys("knowledge", { docContent: (path: string) => ["doc-content", path] as const });
    expect(keysNamed(knowledge, "docContent")).toEqual(["knowledge", "docContent"]);
  });
});
