import type { PlanTier } from "../api/types";
import { formatPriceUsd } from "../ui/format";

export type BillingInterval = "month" | "year";

export interface SelectPlanTier {
  tier: PlanTier;
  title: string;
  monthlyUsd: number;
  description: string;
  features: string[];
  primary: boolean;
}

export const SELECT_PLAN_TIERS: readonly SelectPlanTier[] = [
  { tier: "individual_lite", title: "Lite", monthlyUsd: 29, description: "Best for light use", features: ["1 seat", "Best for light use"], primary: false },
  { tier: "individual_normal", title: "Normal", monthlyUsd: 99, description: "Larger usage allowance", features: ["1 seat", "Higher 4-hour & weekly limits"], primary: true },
  { tier: "individual_pro", title: "Pro", monthlyUsd: 299, description: "Even larger usage allowance", features: ["1 seat", "Even higher 4-hour & weekly limits"], primary: false },
  { tier: "individual_max", title: "Max", monthlyUsd: 999, description: "Maximum usage allowance", features: ["1 seat", "Maximum 4-hour & weekly limits"], primary: false },
];

/** Monthly plans only. */
export const LAUNCH_OFFER = { percent: 50, months: 3 } as const;
const YEARLY_MULTIPLIER = 10;

export const BILLING_INTERVALS: { value: BillingInterval; label: string }[] = [
  { value: "month", label: "Monthly" },
  { value: "year", label: "Yearly" },
];

export interface PlanPrice {
  headline: string;
  discountedFirstPeriod: string | null;
  yearlyNote: string | null;
}

export function planPrice(monthlyUsd: number, interval: BillingInterval): PlanPrice {
  const yearly = interval === "year";
  const price = yearly ? monthlyUsd * YEARLY_MULTIPLIER : monthlyUsd;
  const suffix = yearly ? "/yr" : "/mo";
  return {
    headline: formatPriceUsd(price) + suffix,
    discountedFirstPeriod: yearly ? null : formatPriceUsd(price * (1 - LAUNCH_OFFER.percent / 100)) + suffix,
    yearlyNote: yearly ? "2 months free" : null,
  };
}

/** The dashboard page where checkout of a tier completes. */
export function checkoutUrl(dashboardUrl: string, tier: string, interval: BillingInterval): string {
  return `${dashboardUrl}/select-plan?tier=${encodeURIComponent(tier)}&interval=${encodeURIComponent(interval)}`;
}
