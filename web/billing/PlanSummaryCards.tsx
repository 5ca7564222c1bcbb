import { Crown } from "lucide-react";
import { useNavigate } from "react-router";
import { planTierName, usePlatformSubscription, useUsageAllocation } from "../api";
import { Button } from "../ui/Button";
import { Card } from "../ui/Card";
import { UsageBar } from "../ui/UsageBar";
import { getDashboardUrl } from "../config";
import { openExternalUrl } from "../native";
import { ErrorMessage } from "../ui";

const SUBSCRIPTION_REFRESH_MS = 60_000;

/** The plan, refreshed every minute so a plan bought in the browser shows up here. */
export function CurrentPlanCard({ onOpenError }: { onOpenError: (cause: unknown) => void }) {
  const navigate = useNavigate();
  const subscription = usePlatformSubscription({ refetchInterval: SUBSCRIPTION_REFRESH_MS });
  const tier = subscription.data?.tier ?? null;
  const failed = subscription.isError && !subscription.data;
  return (
    <Card className="flex flex-col gap-2">
      <div className="flex items-center gap-2">
        <Crown size={16} aria-hidden className="text-accent" />
        <h3 className="text-sm font-medium text-text-secondary">Plan</h3>
      </div>
      {failed ? (
        <>
          <p className="text-xl font-semibold text-text-primary">—</p>
          <ErrorMessage onRetry={() => subscription.refetch()}>
            Couldn't load the plan: {subscription.error.message}
          </ErrorMessage>
        </>
      ) : (
        <>
          <p className="text-xl font-semibold text-text-primary">{subscription.isLoading ? "…" : planTierName(tier)}</p>
          {!subscription.isLoading && (
            <div>
              {tier ? (
                <Button variant="secondary" size="sm" onClick={() => void openExternalUrl(getDashboardUrl("/billing")).catch(onOpenError)}>
                  Manage plan
                </Button>
              ) : (
                <Button variant="secondary" size="sm" onClick={() => navigate("/select-plan")}>
                  Choose a plan
                </Button>
              )}
            </div>
          )}
        </>
      )}
    </Card>
  );
}

/** The plan allowance, once it has loaded; nothing while it loads or when it failed. */
export function AllowanceCard({ title, spilledText }: { title: string; spilledText: string }) {
  const allocation = useUsageAllocation();
  if (!allocation.data) return null;
  return (
    <Card>
      <h3 className="mb-3 text-sm font-semibold text-text-primary">{title}</h3>
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
        <UsageBar label="4-hour" usedPct={allocation.data.fourHour?.usedPct ?? 0} />
        <UsageBar label="Weekly" usedPct={allocation.data.weekly?.usedPct ?? 0} />
      </div>
      {allocation.data.spilledToBalance && <p className="mt-3 text-sm text-warning">{spilledText}</p>}
    </Card>
  );
}
