export { normalizeSubscriptionStatus, type SubscriptionState } from "./subscriptionStatus";
export { BILLING_INTERVALS, LAUNCH_OFFER, SELECT_PLAN_TIERS, checkoutUrl, planPrice, type BillingInterval, type PlanPrice, type SelectPlanTier } from "./plans";
export { centsToUsd, formatCents, formatPlanUsd, formatSignedUsd, formatUsd, parseUsdCents } from "./money";
export { LaunchOfferBanner } from "./LaunchOfferBanner";
export { PlanCard } from "./PlanCard";
export { SelectPlanPage } from "./SelectPlanPage";
