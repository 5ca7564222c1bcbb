import { Loader2 } from "lucide-react";
import type { Balance } from "../api/types";
import { Badge } from "../ui/Badge";
import { Card } from "../ui/Card";
import { Skeleton } from "../ui/Skeleton";
import { cn } from "../ui/cn";
import { Confetti } from "./Confetti";
import { formatUsd } from "./money";
import { BALANCE_STATUS_BADGE } from "./transactions";
import { ErrorMessage } from "../ui";

interface Props {
  balance: Balance | null;
  loading: boolean;
  processing: boolean;
  celebrate: boolean;
  onCelebrateEnd: () => void;
  /** Why the balance could not be read; shown in place of figures that would otherwise read as zero. */
  error?: string | null;
  /** Reads the balance again after a failed load. */
  onRetry?: () => unknown;
}

export function BalanceCard({ balance, loading, processing, celebrate, onCelebrateEnd, error = null, onRetry }: Props) {
  if (loading) {
    return (
      <Card role="status" aria-live="polite" aria-label="Loading balance" className="flex flex-col gap-3">
        <Skeleton height="h-5" width="w-32" />
        <Skeleton height="h-10" width="w-40" />
        <Skeleton height="h-4" width="w-48" />
        <Skeleton height="h-4" width="w-44" />
        <span className="sr-only">Loading…</span>
      </Card>
    );
  }
  const status = balance?.status ?? "active";
  return (
    <Card className="relative overflow-hidden">
      {celebrate && <Confetti onDone={onCelebrateEnd} />}
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-medium text-text-secondary">Credit Balance</h3>
        {error === null && <Badge variant={BALANCE_STATUS_BADGE[status] ?? "neutral"}>{status}</Badge>}
      </div>
      {error !== null ? (
        <>
          <p className="mt-2 text-4xl font-bold text-text-primary">—</p>
          <ErrorMessage className="mt-2" onRetry={onRetry}>
            Couldn't load the balance: {error}
          </ErrorMessage>
        </>
      ) : (
        <>
          <div className="relative mt-2">
            <p className={cn("text-4xl font-bold text-text-primary transition-opacity duration-300", processing && "opacity-50")}>
              {formatUsd(balance?.balanceUsd ?? 0)}
            </p>
            {processing && (
              <p className="absolute inset-0 flex items-center gap-2 text-sm text-text-primary">
                <Loader2 size={16} aria-hidden className="animate-spin text-accent" />
                Processing top-up...
              </p>
            )}
          </div>
          <p className="mt-2 text-sm text-text-muted">Lifetime Credited: {formatUsd(balance?.lifetimeCreditedUsd ?? 0)}</p>
          <p className="text-sm text-text-muted">Lifetime Used: {formatUsd(balance?.lifetimeUsedUsd ?? 0)}</p>
        </>
      )}
    </Card>
  );
}
