import { CreditCard } from "lucide-react";
import { useState } from "react";
import type { CreditTransaction, UsageLimit } from "../api/groups/balance";
import {
  useAutoRecharge,
  useBalance,
  useCreateUsageLimit,
  useDeleteUsageLimit,
  usePaymentMethods,
  useSetAutoRecharge,
  useTopUp,
  useTopUpInFlight,
  useTransactions,
  useUpdateUsageLimit,
  useUsageLimits,
} from "../api";
import { Button } from "../ui/Button";
import { Card } from "../ui/Card";
import { ErrorMessage } from "../ui/ErrorMessage";
import { RegionGuard } from "../ui/RegionGuard";
import { errorText } from "../ui/errorText";
import { PageHeader } from "../ui/PageHeader";
import { Skeleton } from "../ui/Skeleton";
import { AutoRechargeForm } from "./AutoRechargeForm";
import { BalanceCard } from "./BalanceCard";
import { getDashboardUrl } from "../config";
import { openExternalUrl } from "../native";
import { ManagedAgentsSection } from "./ManagedAgentsCard";
import { AllowanceCard, CurrentPlanCard } from "./PlanSummaryCards";
import { TopUpForm } from "./TopUpForm";
import { TransactionHistory } from "./TransactionHistory";
import { UsageLimits } from "./UsageLimits";
import { readAutoRecharge, type AutoRechargeSettings } from "./autoRecharge";

const TRANSACTIONS = { limit: 200 };

// One malformed record is dropped rather than taking the table down.
const isTransaction = (t: unknown): t is CreditTransaction =>
  typeof t === "object" && t !== null && typeof (t as CreditTransaction).transactionId === "string" && typeof (t as CreditTransaction).amountUsd === "number";
const isLimit = (l: unknown): l is UsageLimit =>
  typeof l === "object" && l !== null && typeof (l as UsageLimit).limitId === "string" && typeof (l as UsageLimit).scopeType === "string";

function BillingSkeleton() {
  return (
    <div className="flex flex-col gap-4" role="status" aria-label="Loading billing">
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
        <Skeleton height="h-40" width="w-full" radius="rounded-2xl" />
        <Skeleton height="h-40" width="w-full" radius="rounded-2xl" />
      </div>
      <Skeleton height="h-40" width="w-full" radius="rounded-2xl" />
      <Skeleton height="h-64" width="w-full" radius="rounded-2xl" />
    </div>
  );
}

export function BillingPage() {
  const balance = useBalance();
  const autoRecharge = useAutoRecharge();
  const paymentMethods = usePaymentMethods();
  const transactions = useTransactions(TRANSACTIONS);
  const limits = useUsageLimits("tenant");
  const topUp = useTopUp();
  const topUpRun = useTopUpInFlight();
  const setAutoRecharge = useSetAutoRecharge();
  const createLimit = useCreateUsageLimit();
  const updateLimit = useUpdateUsageLimit();
  const deleteLimit = useDeleteUsageLimit();

  // The action's name comes first: every envelope carries some message, and
  // the page error sits away from the control that acted.
  const [pageError, setPageError] = useState<{ action: string; reason: string } | null>(null);
  const fail = (action: string, cause: unknown) => setPageError({ action, reason: errorText(cause, "") });
  const [celebrate, setCelebrate] = useState(false);

  const onTopUp = async (amountUsd: number) => {
    // A top-up started before the user left this page may still be running.
    if (topUpRun.isInFlight()) return false;
    setPageError(null);
    try {
      await topUp.mutateAsync(amountUsd);
      setCelebrate(true);
      return true;
    } catch (cause) {
      fail("Top-up failed", cause);
      return false;
    }
  };

  const onSaveAutoRecharge = async (settings: AutoRechargeSettings) => {
    setPageError(null);
    try {
      await setAutoRecharge.mutateAsync({ ...settings });
    } catch (cause) {
      fail("Failed to save auto-recharge", cause);
    }
  };

  /**
   * Reports a failed change at the top of the page and rejects, so the dialog
   * or the row can react too. A change given up on (its dialog closed) is no
   * failure to report; it may still have reached the platform, so the limits
   * are read again.
   */
  const limitChange = (fallback: string, signal?: AbortSignal) => async (run: () => Promise<unknown>) => {
    setPageError(null);
    try {
      await run();
    } catch (cause) {
      if (signal?.aborted) void limits.refetch();
      else fail(fallback, cause);
      throw cause;
    }
  };
  const onOpenError = (cause: unknown) => fail("Couldn't open the dashboard", cause);
  const openDashboard = () => void openExternalUrl(getDashboardUrl("/billing")).catch(onOpenError);

  const loading = balance.isLoading || autoRecharge.isLoading || paymentMethods.isLoading;
  const methods = paymentMethods.data ?? [];
  const noPaymentMethod = paymentMethods.isSuccess && methods.length === 0;
  const autoRechargeConfig = readAutoRecharge(autoRecharge.data);
  const autoRechargeError = autoRecharge.isError
    ? autoRecharge.error.message
    : autoRecharge.isSuccess && autoRechargeConfig === null
      ? "The platform sent settings this app cannot read"
      : null;

  return (
    <div className="mx-auto w-full max-w-3xl p-8">
      <PageHeader as="h1" title="Billing" description="Monitor your balance and manage your plan." />
      <div className="mt-6">
        {loading ? (
          <BillingSkeleton />
        ) : (
          <div className="flex flex-col gap-4">
            {pageError && (
              <Card>
                <ErrorMessage>{pageError.reason ? `${pageError.action}: ${pageError.reason}` : pageError.action}</ErrorMessage>
              </Card>
            )}
            <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
              <RegionGuard label="The balance">
                <BalanceCard
                  balance={balance.data ?? null}
                  loading={false}
                  processing={topUpRun.inFlight}
                  celebrate={celebrate}
                  onCelebrateEnd={() => setCelebrate(false)}
                  error={balance.isError ? balance.error.message : null}
                  onRetry={() => balance.refetch()}
                />
              </RegionGuard>
              <RegionGuard label="The plan">
                <CurrentPlanCard onOpenError={onOpenError} />
              </RegionGuard>
            </div>
            <RegionGuard label="Plan usage">
              <AllowanceCard title="Plan usage" spilledText="Plan allowance reached — usage is drawing from your balance." />
            </RegionGuard>
            <RegionGuard label="Managed agents">
              <ManagedAgentsSection />
            </RegionGuard>
            {paymentMethods.isError && (
              <Card>
                <ErrorMessage onRetry={() => paymentMethods.refetch()}>
                  Couldn't load payment methods: {paymentMethods.error.message}
                </ErrorMessage>
              </Card>
            )}
            {noPaymentMethod && (
              <Card className="flex items-start gap-3">
                <CreditCard size={20} aria-hidden className="mt-0.5 shrink-0 text-text-muted" />
                <div className="flex flex-col items-start gap-1">
                  <h3 className="text-sm font-semibold text-text-primary">No payment method on file</h3>
                  <p className="text-sm text-text-secondary">Add a payment card to top up your balance and enable auto-recharge.</p>
                  <Button size="sm" variant="secondary" className="mt-2" onClick={openDashboard}>
                    Add a payment method
                  </Button>
                </div>
              </Card>
            )}
            <Card className="grid grid-cols-1 gap-6 lg:grid-cols-[1fr_auto_1fr]">
              <TopUpForm bare onTopUp={onTopUp} processing={topUpRun.inFlight} disabled={noPaymentMethod} disabledMessage="Add a payment card to top up your balance" />
              <div className="hidden w-px bg-border lg:block" aria-hidden />
              <AutoRechargeForm
                bare
                config={autoRechargeConfig}
                onSave={onSaveAutoRecharge}
                disabled={noPaymentMethod}
                disabledMessage="Add a payment card to enable auto-recharge"
                loadError={autoRechargeError}
                onRetryLoad={() => autoRecharge.refetch()}
              />
            </Card>
            {limits.isLoading ? (
              <Skeleton height="h-32" width="w-full" radius="rounded-2xl" />
            ) : (
            <RegionGuard label="Usage limits">
              <UsageLimits
                scopeType="tenant"
                limits={(limits.data ?? []).filter(isLimit)}
                error={limits.isError ? limits.error.message : null}
                onRetry={() => limits.refetch()}
                onCreate={(limit, { signal }) => limitChange("Failed to create usage limit", signal)(() => createLimit.mutateAsync({ limit, signal }))}
                onUpdate={(limitId, updates, { signal }) =>
                  limitChange("Failed to update usage limit", signal)(() => updateLimit.mutateAsync({ limitId, updates, signal }))
                }
                onDelete={(limitId) => limitChange("Failed to delete usage limit")(() => deleteLimit.mutateAsync(limitId))}
              />
            </RegionGuard>
            )}
            <Card>
              {transactions.isLoading ? (
                <Skeleton height="h-32" width="w-full" />
              ) : (
              <RegionGuard label="Transactions">
                <TransactionHistory
                  bare
                  transactions={(transactions.data ?? []).filter(isTransaction)}
                  error={transactions.isError ? transactions.error.message : null}
                  onRetry={() => transactions.refetch()}
                />
              </RegionGuard>
              )}
            </Card>
            <Card className="flex flex-wrap items-center justify-between gap-2">
              <p className="text-sm text-text-secondary">Payment methods and subscription checkout are managed in the dashboard.</p>
              <button
                type="button"
                className="text-sm font-medium text-accent hover:underline"
                onClick={openDashboard}
              >
                Open dashboard →
              </button>
            </Card>
          </div>
        )}
      </div>
    </div>
  );
}
