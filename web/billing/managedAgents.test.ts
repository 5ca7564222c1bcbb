// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ManagedAgentEntitlement } from "../api";
import { firstFreeSize, managedSizeLines, overageCharges } from "./managedAgents";

const entitlement = (included: Partial<Record<"small" | "medium" | "large", number>>): ManagedAgentEntitlement => ({
  includedManagedAgents: { small: 0, medium: 0, large: 0, ...included },
  overageUsd: { small: 19.99, medium: 49, large: 99 },
  hasActivePlatformSub: true,
});

describe("managed agents on the Billing page", () => {
  it.each([
    ["two included, three used: one extra", { small: 2 }, { small: 3, medium: 0, large: 0 }, [["small", 3, 2, 1, 0]]],
    ["two included, one used: one free", { small: 2 }, { small: 1, medium: 0, large: 0 }, [["small", 1, 2, 0, 1]]],
    ["sizes neither included nor used are left out", { medium: 1 }, { small: 0, medium: 0, large: 2 }, [["medium", 0, 1, 0, 1], ["large", 2, 0, 2, 0]]],
    ["nothing included or used: no lines", {}, { small: 0, medium: 0, large: 0 }, []],
  ] as const)("%s", (_name, included, counts, expected) => {
    const lines = managedSizeLines(entitlement(included), counts);
    expect(lines.map((l) => [l.size, l.used, l.included, l.extra, l.free])).toEqual(expected);
  });

  it("prices the extra agents, with the add-on discount on whole cents", () => {
    const [line] = managedSizeLines(entitlement({ small: 1 }), { small: 3, medium: 0, large: 0 });
    expect(overageCharges(line, null)).toEqual({ unit: { full: "$19.99", discounted: null }, total: { full: "$39.98", discounted: null } });
    expect(overageCharges(line, { percentOff: 50, name: null })).toEqual({
      unit: { full: "$19.99", discounted: "$10" },
      total: { full: "$39.98", discounted: "$19.99" },
    });
  });

  it("leads to the first size with a free slot, in size order", () => {
    expect(firstFreeSize(managedSizeLines(entitlement({ small: 1, large: 1 }), { small: 1, medium: 0, large: 0 }))).toBe("large");
    expect(firstFreeSize(managedSizeLines(entitlement({ small: 1 }), { small: 1, medium: 0, large: 0 }))).toBeNull();
  });
});
