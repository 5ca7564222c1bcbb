import { Check } from "lucide-react";
import { Button } from "../ui/Button";
import { Card } from "../ui/Card";
import { cn } from "../ui/cn";
import { planPrice, type BillingInterval, type SelectPlanTier } from "./plans";

export function PlanCard({ def, interval, onSelect }: { def: SelectPlanTier; interval: BillingInterval; onSelect: () => void }) {
  const price = planPrice(def.monthlyUsd, interval);
  const headingId = `plan-${def.tier}`;
  return (
    <Card
      variant={def.primary ? "raised" : "default"}
      padding="p-6"
      className={cn("flex flex-col", def.primary && "border border-accent ring-1 ring-accent")}
      role="group"
      aria-labelledby={headingId}
    >
      <h2 id={headingId} className="text-lg font-semibold text-text-primary">
        {def.title}
      </h2>
      <div className="mt-2" data-testid="plan-price">
        {price.discountedFirstPeriod !== null ? (
          <p className="flex items-baseline gap-2">
            <span className="text-2xl font-bold text-text-primary">{price.discountedFirstPeriod}</span>
            <s className="text-sm text-text-muted">{price.headline}</s>
          </p>
        ) : (
          <>
            <p className="text-2xl font-bold text-text-primary">{price.headline}</p>
            {price.yearlyNote && <p className="text-xs text-accent">{price.yearlyNote}</p>}
          </>
        )}
      </div>
      <p className="mt-2 text-sm text-text-secondary">{def.description}</p>
      <ul className="mt-4 flex-1 space-y-1.5">
        {def.features.map((feature) => (
          <li key={feature} className="flex items-center gap-2 text-sm text-text-secondary">
            <Check size={14} aria-hidden className="shrink-0 text-accent" />
            {feature}
          </li>
        ))}
      </ul>
      <Button variant={def.primary ? "primary" : "secondary"} className="mt-6 w-full" onClick={onSelect} aria-label={`Subscribe to ${def.title}`}>
        Subscribe
      </Button>
    </Card>
  );
}
