import type { PlanTier } from "../types";

export interface PlanTierInfo {
  name: string;
  /** Monthly list price in whole US dollars; absent where the price is negotiated or nil. */
  priceUsd?: number;
}

export const PLAN_TIER_INFO: Readonly<Record<PlanTier, PlanTierInfo>> = {
  org_free: { name: "Startup Program" },
  individual_lite: { name: "Lite", priceUsd: 29 },
  individual_normal: { name: "Normal", priceUsd: 99 },
  individual_pro: { name: "Pro", priceUsd: 299 },
  individual_max: { name: "Max", priceUsd: 999 },
  org_professional: { name: "Professional", priceUsd: 500 },
  org_enterprise: { name: "Enterprise" },
};

/** A tier the platform added after this build shows as its raw value rather than nothing. */
export function planTierName(tier: PlanTier | (string & {}) | null | undefined): string {
  if (!tier) return "No active plan";
  return Object.hasOwn(PLAN_TIER_INFO, tier) ? PLAN_TIER_INFO[tier as PlanTier].name : tier;
}
