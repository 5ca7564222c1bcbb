import { describe, expect, it } from "vitest";
import { createQueryKeys } from "./keys";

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
});
