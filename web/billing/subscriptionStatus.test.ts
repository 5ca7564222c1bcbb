// @vitest-environment node
import { describe, expect, it } from "vitest";
import { normalizeSubscriptionStatus, readSubscriptionStatus } from "./subscriptionStatus";

describe("normalizeSubscriptionStatus", () => {
  it.each([
    ["active", "active"],
    ["trialing", "active"],
    ["past_due", "active"],
    ["canceled", "canceled"],
    ["incomplete_expired", "canceled"],
    ["incomplete", "none"],
    ["none", "none"],
    ["", "none"],
    [undefined, "none"],
    [42, "none"],
  ])("%j reads %s", (raw, expected) => {
    expect(normalizeSubscriptionStatus(raw)).toBe(expected);
  });
});

describe("readSubscriptionStatus", () => {
  it.each([
    [{ status: "trialing", tier: 5 }, "active"],
    [{ status: "incomplete" }, "none"],
    [{}, null],
    [{ status: null, tier: 5 }, null],
    [{ status: ["active"] }, null],
    [null, null],
    ["active", null],
  ])("%j reads %s", (data, expected) => {
    expect(readSubscriptionStatus(data)).toBe(expected);
  });
});
