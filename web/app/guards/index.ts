export { FullWindowSpinner } from "./FullWindowSpinner";
export { OnboardingGate } from "./OnboardingGate";
export { RequireAuth } from "./RequireAuth";
