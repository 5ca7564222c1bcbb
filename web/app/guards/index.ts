export { FullWindowSpinner } from "./FullWindowSpinner";
export { OnboardingGate } from "./OnboardingGate";
export { RequireAuth } from "./RequireAuth";
export { SubscriptionGate } from "./SubscriptionGate";
export { SubscriptionRequiredScreen } from "./SubscriptionRequiredScreen";
export { useSubscriptionStatus } from "./useSubscriptionStatus";
