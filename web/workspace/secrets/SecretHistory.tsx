import type { SecretHistoryEntry } from "../../api/groups";
import { Skeleton, ErrorMessage, formatDateTime } from "../../ui";

export interface SecretHistoryProps {
  open: boolean;
  onToggle: () => void;
  entries: SecretHistoryEntry[];
  isLoading: boolean;
  error?: { message: string } | null;
}

export function SecretHistory({ open, onToggle, entries, isLoading, error }: SecretHistoryProps) {
  return (
    <section className="flex flex-col gap-2 border-t border-border pt-3">
      <button type="button" className="self-start text-sm font-medium text-text-secondary hover:text-text-primary" aria-expanded={open} onClick={onToggle}>
        {open ? "▾" : "▸"} History
      </button>
      {open && (
        <div className="flex flex-col gap-1 text-xs text-text-secondary">
          {isLoading && (
            <div role="status" aria-label="Loading history" className="flex flex-col gap-1.5">
              <Skeleton height="h-3" />
              <Skeleton height="h-3" width="w-2/3" />
            </div>
          )}
          {error && !isLoading && <ErrorMessage>Error: {error.message}</ErrorMessage>}
          {!isLoading && !error && entries.length === 0 && <p>No history.</p>}
          <ul className="flex flex-col gap-1">
            {entries.map((entry) => (
              <li key={entry.changelogVersion} className="flex flex-wrap gap-1.5">
                <span className="font-mono">{formatDateTime(entry.timestamp)}</span>
                <span className="text-text-primary">{entry.action}</span>
                {entry.fieldKey && <span>[{entry.fieldKey}]</span>}
                <span>
                  by {entry.changedBy.kind}:{entry.changedBy.id.slice(0, 8)}
                </span>
                {entry.reason && <em>"{entry.reason}"</em>}
              </li>
            ))}
          </ul>
        </div>
      )}
    </section>
  );
}
