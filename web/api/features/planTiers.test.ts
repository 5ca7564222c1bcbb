// @vitest-environment node
import { describe, expect, it } from "vitest";
import { planTierName } from "./planTiers";

describe("planTierName", () => {
  it.each([
    { tier: undefined, name: "No active plan" },
    { tier: null, name: "No active plan" },
    { tier: "", name: "No active plan" },
    { tier: "org_free", name: "Startup Program" },
    { tier: "individual_normal", name: "Normal" },
    { tier: "org_enterprise", name: "Enterprise" },
    { tier: "individual_ultra", name: "individual_ultra" },
    // Names an object carries by inheritance are no tiers.
    { tier: "constructor", name: "constructor" },
    { tier: "toString", name: "toString" },
  ])("$tier is named $name", ({ tier, name }) => {
    expect(planTierName(tier)).toBe(name);
  });
});
