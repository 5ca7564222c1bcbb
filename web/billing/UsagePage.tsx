import { useMemo, useState } from "react";
import { summarizeUsage, useInsightsUsage } from "../api";
import { formatCostUsd, formatPeriodLabel } from "../ui/format";
import { Card } from "../ui/Card";
import { PageHeader } from "../ui/PageHeader";
import { Skeleton, SkeletonCard } from "../ui/Skeleton";
import { TopBarList } from "../ui/TopBarList";
import { TrendCard } from "../ui/TrendCard";
import { AllowanceCard } from "./PlanSummaryCards";
import { UsageChart } from "./UsageChart";
import { usageWindow } from "./usageWindow";
import { ErrorMessage } from "../ui";

export function UsagePage() {
  // Fixed for the life of the page, so the query key does not change under it.
  const [range] = useState(() => usageWindow(Date.now()));
  const usage = useInsightsUsage({ window: "day", groupBy: "agent", from: range.from, to: range.to });
  const summary = useMemo(() => summarizeUsage(usage.entries), [usage.entries]);
  const series = summary.series.map((s) => ({ label: formatPeriodLabel(s.windowKey), value: s.costUsd }));

  return (
    <div className="mx-auto w-full max-w-3xl p-8">
      <PageHeader as="h1" title="Usage" description="Track your plan allowance and where your spend goes." />
      <div className="mt-6 flex flex-col gap-4">
        <AllowanceCard title="Plan allowance" spilledText="Plan allowance reached — usage beyond it is drawing from your credit balance." />
        {usage.error ? (
          <Card>
            <ErrorMessage onRetry={usage.retry}>
              Couldn't load usage: {usage.error.message}
            </ErrorMessage>
          </Card>
        ) : (
          <>
            {usage.loading ? (
              <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
                <SkeletonCard />
                <SkeletonCard />
              </div>
            ) : (
              <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
                <TrendCard label="Total spend · 30 days" current={summary.total} format={formatCostUsd} />
                <TopBarList
                  label="Top by product"
                  topN={5}
                  entries={summary.topProducts.map((p) => ({ key: p.product, displayName: p.product, value: p.costUsd }))}
                  format={formatCostUsd}
                  emptyLabel="No usage in the last 30 days"
                />
              </div>
            )}
            <Card>
              <p className="text-xs uppercase tracking-wide text-text-muted">Last 30 days</p>
              <h2 className="mb-4 text-sm font-semibold text-text-primary">Spending over time</h2>
              {usage.loading ? <Skeleton height="h-44" width="w-full" /> : <UsageChart data={series} />}
            </Card>
          </>
        )}
      </div>
    </div>
  );
}
