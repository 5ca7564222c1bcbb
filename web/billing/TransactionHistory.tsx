import type { CreditTransaction } from "../api/groups/balance";
import { Badge } from "../ui/Badge";
import { DataTable, type DataTableColumn } from "../ui/DataTable";
import { cn } from "../ui/cn";
import { readDate } from "../ui/format";
import { formatSignedUsd, formatUsd } from "./money";
import { transactionStatus, transactionType } from "./transactions";
import { ErrorMessage } from "../ui";

interface Props {
  transactions: CreditTransaction[];
  describeTransaction?: (transaction: CreditTransaction) => string | null | undefined;
  bare?: boolean;
  /** The ledger could not be read; said instead of "No transactions found". */
  error?: string | null;
  /** Reads the ledger again after a failed load. */
  onRetry?: () => unknown;
}

const DATE_FORMAT: Intl.DateTimeFormatOptions = { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" };

function formatDate(iso: string): string {
  return readDate(iso)?.toLocaleString(undefined, DATE_FORMAT) ?? "—";
}

export function TransactionHistory({ transactions, describeTransaction, bare = false, error = null, onRetry }: Props) {
  const columns: DataTableColumn<CreditTransaction>[] = [
    { key: "date", header: "Date", primary: true, render: (t) => formatDate(t.createdAt) },
    {
      key: "type",
      header: "Type",
      render: (t) => {
        const type = transactionType(t.type);
        const note = describeTransaction?.(t);
        return (
          <span className="flex flex-col items-start gap-0.5">
            <Badge variant={type.variant}>{type.label}</Badge>
            {note && <span className="text-xs text-text-muted">{note}</span>}
          </span>
        );
      },
    },
    {
      key: "status",
      header: "Status",
      render: (t) => {
        const status = transactionStatus(t.status);
        return <Badge variant={status.variant}>{status.label}</Badge>;
      },
    },
    {
      key: "amount",
      header: "Amount",
      render: (t) => (
        <span className={cn("font-mono", t.amountUsd < 0 ? "text-red-400" : "text-emerald-400")}>{formatSignedUsd(t.amountUsd)}</span>
      ),
    },
    {
      key: "after",
      header: "Balance After",
      render: (t) => <span className="font-mono text-text-muted">{typeof t.balanceAfterUsd === "number" ? formatUsd(t.balanceAfterUsd) : "—"}</span>,
    },
  ];
  const body = (
    <div className="flex flex-col gap-3">
      <h3 className="text-sm font-semibold text-text-primary">Transaction History</h3>
      {error !== null ? (
        <ErrorMessage onRetry={onRetry}>
          Couldn't load transactions: {error}
        </ErrorMessage>
      ) : (
        <DataTable
          columns={columns}
          data={transactions}
          keyExtractor={(t) => t.transactionId}
          emptyMessage="No transactions found"
          ariaLabel="Transaction History"
          windowed
        />
      )}
    </div>
  );
  return bare ? body : <div className="glass-card p-5">{body}</div>;
}
