// @vitest-environment node
import { describe, expect, it } from "vitest";
import { normalizeSubscriptionStatus } from "./subscriptionStatus";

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
