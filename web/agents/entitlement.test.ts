// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { Agent, ManagedAgentEntitlement } from "../api";
import {
  activeAddonDiscount,
  classifyInclusion,
  countFreeManagedSlots,
  countManagedAgents,
  discountedPrice,
  discountLabel,
  isBillableSize,
} from "./entitlement";

const agent = (agentId: string, fields: Partial<Agent> = {}): Agent => ({
  agentId,
  name: agentId,
  status: "running",
  hostingType: "managed",
  instanceSpec: { type: "small" },
  ...fields,
});

const entitlement = (small: number, medium = 0, large = 0): ManagedAgentEntitlement => ({
  includedManagedAgents: { small, medium, large },
  overageUsd: { small: 29, medium: 59, large: 119 },
  hasActivePlatformSub: true,
});

describe("managed agent counts", () => {
  it("counts managed agents of a known size, whatever their status", () => {
    const counts = countManagedAgents([
      agent("a", { status: "deleted" }),
      agent("b", { instanceSpec: { type: "large" } }),
      agent("c", { hostingType: "self-hosted", instanceSpec: { type: "small" } }),
      agent("d", { instanceSpec: null }),
      agent("e", { instanceSpec: { type: "xl" as never } }),
    ]);
    expect(counts).toEqual({ small: 1, medium: 0, large: 1 });
  });

  it.each([
    ["no entitlement yet", null, 5, false],
    ["one below the allocation", entitlement(2), 1, false],
    ["at the allocation", entitlement(2), 2, true],
    ["nothing included", entitlement(0), 0, true],
  ])("billable when %s", (_, ent, small, billable) => {
    expect(isBillableSize(ent, { small, medium: 0, large: 0 }, "small")).toBe(billable);
  });

  it.each([
    ["no entitlement", null, { small: 0, medium: 0, large: 0 }, 0],
    ["all sizes free", entitlement(2, 1, 1), { small: 0, medium: 0, large: 0 }, 4],
    ["over in one size does not eat another's slots", entitlement(2, 1, 0), { small: 3, medium: 0, large: 2 }, 1],
    ["exactly used up", entitlement(1, 1, 1), { small: 1, medium: 1, large: 1 }, 0],
  ])("free slots: %s", (_, ent, counts, free) => {
    expect(countFreeManagedSlots(ent, counts)).toBe(free);
  });
});

describe("inclusion order", () => {
  it.each<[string, Agent[], number, Record<string, string>]>([
    [
      "oldest first, beyond the allocation overage",
      [agent("c", { createdAt: "2026-03-03" }), agent("a", { createdAt: "2026-03-01" }), agent("b", { createdAt: "2026-03-02" })],
      2,
      { a: "included", b: "included", c: "overage" },
    ],
    [
      "equal creation times by agent id",
      [agent("y", { createdAt: "2026-03-01" }), agent("x", { createdAt: "2026-03-01" })],
      1,
      { x: "included", y: "overage" },
    ],
    [
      "deleted, self-hosted and sizeless agents are not classified",
      [
        agent("gone", { status: "deleted", createdAt: "2026-01-01" }),
        agent("own", { hostingType: "self-hosted", instanceSpec: null }),
        agent("bare", { instanceSpec: null }),
        agent("kept", { createdAt: "2026-02-01" }),
      ],
      1,
      { kept: "included" },
    ],
  ])("%s", (_, agents, includedSmall, expected) => {
    expect(Object.fromEntries(classifyInclusion(agents, entitlement(includedSmall)))).toEqual(expected);
  });

  it("is empty until the entitlement is known", () => {
    expect(classifyInclusion([agent("a")], null).size).toBe(0);
  });

  it("sizes are allocated separately", () => {
    const agents = [agent("s1", { createdAt: "1" }), agent("m1", { createdAt: "0", instanceSpec: { type: "medium" } })];
    expect(Object.fromEntries(classifyInclusion(agents, entitlement(1, 0)))).toEqual({ s1: "included", m1: "overage" });
  });
});

describe("add-on discounts", () => {
  const now = Date.parse("2026-06-01T00:00:00Z");
  const base = { appliesToAgentAddons: true, percentOff: 20, name: "Launch" };
  it.each([
    ["none", null, null],
    ["not for add-ons", { ...base, appliesToAgentAddons: false, duration: "forever" }, null],
    ["no percentage", { ...base, percentOff: null, duration: "forever" }, null],
    ["forever", { ...base, duration: "forever" }, { percentOff: 20, name: "Launch" }],
    [
      "repeating, still running",
      { ...base, duration: "repeating", endsAt: "2026-07-01T00:00:00Z" },
      { percentOff: 20, name: "Launch", endsAt: "2026-07-01T00:00:00Z" },
    ],
    ["repeating, ended", { ...base, duration: "repeating", endsAt: "2026-05-01T00:00:00Z" }, null],
    ["repeating without an end", { ...base, duration: "repeating" }, null],
    ["once", { ...base, duration: "once" }, null],
  ])("%s", (_, discount, expected) => {
    expect(activeAddonDiscount(discount, now)).toEqual(expected);
  });
});

describe("prices", () => {
  it.each([
    [19.99, 50, 10.0],
    [0.29, 50, 0.15],
    [29, 15, 24.65],
    [10, 33.333, 6.67],
    [29, 0, 29],
    [29, 100, 0],
    [0.01, 50, 0.01],
  ])("discountedPrice(%s, %s) is %s", (price, percent, expected) => {
    expect(discountedPrice(price, percent)).toBe(expected);
  });

  it.each([
    [{ percentOff: 20, name: null }, "20% off"],
    [{ percentOff: 15, name: "Startup" }, "15% Startup"],
  ])("discountLabel %#", (discount, text) => {
    expect(discountLabel(discount)).toBe(text);
  });
});
