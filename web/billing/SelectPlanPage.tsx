import { useCallback, useEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { ArrowLeft } from "lucide-react";
import { billingKeys, invalidateKeys, keysNamed, platformKeys, useAuthApi } from "../api";
import { getDashboardUrl } from "../config";
import { openExternalUrl } from "../native";
import { Button } from "../ui/Button";
import { Card } from "../ui/Card";
import { SegmentedControl } from "../ui/SegmentedControl";
import { useOnePress } from "../ui/useOnePress";
import { LaunchOfferBanner } from "./LaunchOfferBanner";
import { PlanCard } from "./PlanCard";
import { BILLING_INTERVALS, SELECT_PLAN_TIERS, checkoutUrl, type BillingInterval } from "./plans";
import { normalizeSubscriptionStatus } from "./subscriptionStatus";
import { ErrorMessage, withReason } from "../ui";

/** Plan choice with checkout in the system browser; lets the user in once the platform reports the plan active. */
export function SelectPlanPage() {
  const auth = useAuthApi();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const location = useLocation();
  const [interval, setBillingInterval] = useState<BillingInterval>("month");
  const [waiting, setWaiting] = useState(false);
  const [openError, setOpenError] = useState<string | null>(null);
  const done = useRef(false);
  const press = useOnePress();

  const recheck = useCallback(async () => {
    if (done.current) return;
    const result = await auth.getSubscriptionStatus().catch(() => null);
    // Failed rechecks stay silent: the user can press the button again or refocus the window.
    if (!result?.ok || done.current) return;
    if (normalizeSubscriptionStatus(result.data?.status) === "active") {
      done.current = true;
      // Every screen that names the plan reads it again rather than show the one before checkout.
      invalidateKeys(queryClient, [platformKeys.all, keysNamed(billingKeys, "subscriptions")]);
      navigate("/", { replace: true });
    }
  }, [auth, navigate, queryClient]);

  useEffect(() => {
    if (!waiting) return;
    const onFocus = () => void recheck();
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, [waiting, recheck]);

  const subscribe = async (tier: string) => {
    setOpenError(null);
    setWaiting(true);
    try {
      await openExternalUrl(checkoutUrl(getDashboardUrl(), tier, interval));
    } catch (cause) {
      // Nothing opened, so there is nothing to wait for: back to the plans with the reason.
      setWaiting(false);
      setOpenError(withReason("Couldn't open the browser for checkout", cause));
      return;
    }
    await recheck();
  };

  // The desktop window has no back button of its own. The page is opened from
  // the subscription screen or from Billing, one history entry on; opened
  // first (a reload or a link), it has no entry to return to and goes Home,
  // where the gate decides again.
  const goBack = () => {
    if (location.key === "default") navigate("/", { replace: true });
    else navigate(-1);
  };

  return (
    <main className="min-h-screen w-full bg-bg-primary px-6 py-10 text-text-primary">
      <div className="mx-auto mb-4 max-w-6xl">
        <Button variant="ghost" size="sm" onClick={goBack}>
          <ArrowLeft size={14} aria-hidden="true" />
          Back
        </Button>
      </div>
      {waiting ? (
        <Card variant="raised" padding="p-8" className="mx-auto max-w-lg text-center">
          <h1 className="text-xl font-semibold">Completing in your browser…</h1>
          <p className="mt-2 text-sm text-text-secondary">
            Finish checkout in the browser window that just opened. Zelm will unlock here as soon as your plan is active.
          </p>
          <Button variant="secondary" className="mt-6" onClick={() => void recheck()}>
            I've completed checkout
          </Button>
        </Card>
      ) : (
        <div className="mx-auto max-w-6xl">
          <h1 className="text-2xl font-semibold">Choose your plan</h1>
          <p className="mt-1 text-sm text-text-secondary">Pick a plan to get started. Checkout completes securely in your browser.</p>
          {openError && (
            <ErrorMessage variant="box" className="mt-4">
              {openError}
            </ErrorMessage>
          )}
          <div className="mt-6 flex flex-col gap-4">
            <SegmentedControl aria-label="Billing interval" options={BILLING_INTERVALS} value={interval} onChange={setBillingInterval} />
            <LaunchOfferBanner interval={interval} />
            <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-4">
              {SELECT_PLAN_TIERS.map((def) => (
                <PlanCard key={def.tier} def={def} interval={interval} onSelect={() => press(() => subscribe(def.tier))} />
              ))}
            </div>
          </div>
        </div>
      )}
    </main>
  );
}
