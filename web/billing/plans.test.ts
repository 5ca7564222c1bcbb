// @vitest-environment node
import { describe, expect, it } from "vitest";
import { SELECT_PLAN_TIERS, checkoutUrl, planPrice } from "./plans";

describe("planPrice", () => {
  it.each([
    [29, "$14.50/mo", "$29/mo"],
    [99, "$49.50/mo", "$99/mo"],
    [299, "$149.50/mo", "$299/mo"],
    [999, "$499.50/mo", "$999/mo"],
  ])("monthly %i: first period %s over %s, no yearly note", (usd, discounted, headline) => {
    expect(planPrice(usd, "month")).toEqual({ headline, discountedFirstPeriod: discounted, yearlyNote: null });
  });

  it.each([
    [29, "$290/yr"],
    [999, "$9990/yr"],
  ])("yearly %i costs ten months without a separator: %s", (usd, headline) => {
    expect(planPrice(usd, "year")).toEqual({ headline, discountedFirstPeriod: null, yearlyNote: "2 months free" });
  });

  it("offers the four individual tiers in order with Normal as the primary one", () => {
    expect(SELECT_PLAN_TIERS.map((t) => [t.tier, t.primary])).toEqual([
      ["individual_lite", false],
      ["individual_normal", true],
      ["individual_pro", false],
      ["individual_max", false],
    ]);
  });
});

it("checkoutUrl encodes the tier and the interval", () => {
  expect(checkoutUrl("https://dash.test", "individual_pro", "year")).toBe("https://dash.test/select-plan?tier=individual_pro&interval=year");
  expect(checkoutUrl("https://dash.test", "a&b=c", "month")).toBe("https://dash.test/select-plan?tier=a%26b%3Dc&interval=month");
});
