import { cn } from "../../ui";
import { ONBOARDING_STEPS } from "./onboardingModel";

export function OnboardingProgress({ step }: { step: number }) {
  return (
    <div
      role="progressbar"
      aria-valuenow={step + 1}
      aria-valuemin={1}
      aria-valuemax={ONBOARDING_STEPS}
      aria-label={`Onboarding step ${step + 1} of ${ONBOARDING_STEPS}`}
      className="flex gap-2"
    >
      {Array.from({ length: ONBOARDING_STEPS }, (_, i) => (
        <span key={i} className={cn("h-1.5 flex-1 rounded-full", i <= step ? "bg-accent" : "bg-border")} />
      ))}
    </div>
  );
}
