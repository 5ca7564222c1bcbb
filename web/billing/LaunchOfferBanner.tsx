import { Sparkles } from "lucide-react";
import { LAUNCH_OFFER, type BillingInterval } from "./plans";

export function LaunchOfferBanner({ interval }: { interval: BillingInterval }) {
  if (interval !== "month") return null;
  return (
    <div className="flex items-start gap-3 rounded-xl bg-gradient-to-r from-accent/25 to-accent/5 px-4 py-3">
      <Sparkles size={18} aria-hidden className="mt-0.5 shrink-0 text-accent" />
      <div>
        <p className="text-sm font-semibold text-text-primary">
          Launch offer — {LAUNCH_OFFER.percent}% off your first {LAUNCH_OFFER.months} months
        </p>
        <p className="text-xs text-text-secondary">Applied automatically at checkout on any monthly plan.</p>
      </div>
    </div>
  );
}
