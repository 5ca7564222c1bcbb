import { useState } from "react";
import type { CallOptions } from "../api";
import type { UsageLimit } from "../api/groups/balance";
import { Badge } from "../ui/Badge";
import { Button } from "../ui/Button";
import { Card } from "../ui/Card";
import { Spinner } from "../ui/Spinner";
import { useOnePress } from "../ui/useOnePress";
import { UsageLimitDialog, type ScopeOptions } from "./UsageLimitDialog";
import { capChips, limitFilterText, scopeBadge } from "./usageLimits";
import { ErrorMessage } from "../ui";

interface Props {
  scopeType?: string;
  scopeId?: string;
  limits: UsageLimit[];
  scopeOptions?: ScopeOptions;
  onCreate: (limit: Record<string, unknown>, options: CallOptions) => Promise<void>;
  onUpdate: (limitId: string, updates: Record<string, unknown>, options: CallOptions) => Promise<void>;
  onDelete: (limitId: string) => Promise<void>;
  /** The list could not be read; said instead of "No usage limits configured". */
  error?: string | null;
  /** Reads the list again after a failed load. */
  onRetry?: () => unknown;
}

export function UsageLimits({ scopeType, scopeId, limits, scopeOptions, onCreate, onUpdate, onDelete, error = null, onRetry }: Props) {
  const [dialog, setDialog] = useState<{ open: boolean; limit?: UsageLimit }>({ open: false });
  const [busy, setBusy] = useState<Set<string>>(new Set());
  const press = useOnePress();

  // One delete per row at a time; the page reports a failure, the row only leaves its busy state.
  const remove = (limitId: string) =>
    press(async () => {
      setBusy((s) => new Set(s).add(limitId));
      try {
        await onDelete(limitId);
      } finally {
        setBusy((s) => {
          const next = new Set(s);
          next.delete(limitId);
          return next;
        });
      }
    }, limitId);

  return (
    <Card>
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold text-text-primary">Usage Limits</h3>
        <Button variant="ghost" size="sm" onClick={() => setDialog({ open: true })}>
          Add Limit
        </Button>
      </div>
      {error !== null ? (
        <ErrorMessage className="mt-3" onRetry={onRetry}>
          Couldn't load usage limits: {error}
        </ErrorMessage>
      ) : limits.length === 0 ? (
        <p className="mt-3 text-sm text-text-muted">No usage limits configured</p>
      ) : (
        <ul className="mt-3 flex flex-col gap-2" aria-label="Usage limits">
          {limits.map((limit) => {
            const badge = scopeBadge(limit.scopeType);
            const deleting = busy.has(limit.limitId);
            return (
              <li key={limit.limitId} className="rounded-xl border border-border bg-[var(--theme-glass-bg)] p-3">
                <div className="flex items-center gap-2">
                  <Badge variant={badge.variant}>{badge.label}</Badge>
                  <span className="min-w-0 flex-1 truncate text-sm text-text-secondary">{limitFilterText(limit)}</span>
                  <Button variant="ghost" size="sm" onClick={() => setDialog({ open: true, limit })}>
                    Edit
                  </Button>
                  <Button
                    variant="ghost"
                    size="sm"
                    className="text-danger"
                    disabled={deleting}
                    aria-label={deleting ? "Deleting" : "Delete"}
                    onClick={() => remove(limit.limitId)}
                  >
                    {deleting ? (
                      <>
                        <Spinner size={12} />
                        ...
                      </>
                    ) : (
                      "Delete"
                    )}
                  </Button>
                </div>
                <div className="mt-2 flex flex-wrap gap-1.5">
                  {capChips(limit).map((chip) => (
                    <span key={chip} className="rounded-md bg-bg-tertiary px-2 py-0.5 font-mono text-xs text-text-secondary">
                      {chip}
                    </span>
                  ))}
                </div>
              </li>
            );
          })}
        </ul>
      )}
      <UsageLimitDialog
        open={dialog.open}
        onClose={() => setDialog((d) => ({ ...d, open: false }))}
        limit={dialog.limit}
        scopeType={scopeType}
        scopeId={scopeId}
        scopeOptions={scopeOptions}
        onCreate={onCreate}
        onUpdate={onUpdate}
      />
    </Card>
  );
}
