// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ManagedAgentEntitlement } from "../../api";
import { canCreate, initialWizardState, parseManagedPlans, parsePreselectedSize, planForSize, sizeInclusion } from "./rules";

const entitlement: ManagedAgentEntitlement = {
  includedManagedAgents: { small: 2, medium: 0, large: 0 },
  overageUsd: { small: 29, medium: 59, large: 119 },
  hasActivePlatformSub: true,
};

describe("wizard rules", () => {
  it.each([
    ["large", "managed", "large"],
    ["xl", "self-hosted", "small"],
    [null, "self-hosted", "small"],
  ])("size=%s starts %s with %s", (param, hosting, size) => {
    const state = initialWizardState(parsePreselectedSize(param));
    expect([state.hostingType, state.instanceType]).toEqual([hosting, size]);
  });

  it.each([
    ["two small of two included: overage", 2, null, { kind: "overage", priceUsd: 29, discountedUsd: null }],
    ["one small of two: the second of two is included", 1, null, { kind: "included", position: 2, included: 2 }],
    ["overage under a 50% discount", 2, { percentOff: 50, name: null }, { kind: "overage", priceUsd: 29, discountedUsd: 14.5 }],
  ])("%s", (_, small, discount, expected) => {
    expect(sizeInclusion(entitlement, { small, medium: 0, large: 0 }, "small", discount)).toEqual(expected);
  });

  it("says nothing about a size before the entitlement is known", () => {
    expect(sizeInclusion(null, { small: 0, medium: 0, large: 0 }, "small", null)).toBeNull();
  });

  it("finds a size's plan as managed-<size> and keeps bad entries out", () => {
    const plans = parseManagedPlans({
      managedPlans: [
        { plan: "managed-small", pricing: { month: { priceUsd: 29 } }, specs: { cpu: "1 vCPU", memory: "2 GB", storage: "20 GB" } },
        { plan: "managed-large", pricing: {} },
        { pricing: { month: { priceUsd: 1 } } },
        null,
      ],
    });
    expect(planForSize(plans, "small")?.priceUsd).toBe(29);
    expect(planForSize(plans, "large")?.priceUsd).toBeNull();
    expect(planForSize(plans, "medium")).toBeUndefined();
    expect(parseManagedPlans({ agents: [] })).toEqual([]);
  });

  // managed, billable, subscribed, card, payments loading, entitlement loading → allowed
  it.each([
    ["self-hosted", false, false, true, false, false, false, true],
    ["managed, included", true, false, true, false, false, false, true],
    ["managed while the entitlement loads", true, false, true, false, false, true, false],
    ["managed without a subscription", true, false, false, false, false, false, false],
    ["billable without a card", true, true, true, false, false, false, false],
    ["billable with a card", true, true, true, true, false, false, true],
    ["billable while the cards load", true, true, true, true, true, false, false],
    ["billable, card, but no subscription", true, true, false, true, false, false, false],
  ])("create allowed: %s", (_, managed, billable, subscribed, hasCard, paymentsLoading, entitlementLoading, allowed) => {
    expect(canCreate({ managed, billable, subscribed, hasCard, paymentsLoading, entitlementLoading })).toBe(allowed);
  });
});
