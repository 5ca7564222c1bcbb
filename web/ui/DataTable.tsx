import type { ReactNode } from "react";
import { cn } from "./cn";
import { EmptyState } from "./EmptyState";
import { useWindowedList } from "./useWindowedList";

export interface DataTableColumn<Row> {
  key: string;
  header: ReactNode;
  render: (row: Row) => ReactNode;
  primary?: boolean;
  hideOnMobile?: boolean;
}

export interface DataTableProps<Row> {
  columns: DataTableColumn<Row>[];
  data: Row[];
  keyExtractor: (row: Row) => string;
  emptyMessage?: string;
  emptyState?: ReactNode;
  onRowClick?: (row: Row) => void;
  ariaLabel?: string;
  /** Renders only the rows near the viewport, for tables that can run to thousands of rows. */
  windowed?: boolean;
}

export function DataTable<Row>({
  columns,
  data,
  keyExtractor,
  emptyMessage = "No data",
  emptyState,
  onRowClick,
  ariaLabel,
  windowed = false,
}: DataTableProps<Row>) {
  const rows = useWindowedList<HTMLDivElement>(windowed ? data.length : 0);
  if (data.length === 0) return <>{emptyState ?? <EmptyState title={emptyMessage} />}</>;

  const primary = columns.find((c) => c.primary) ?? columns[0];
  const secondary = columns.filter((c) => c !== primary && !c.hideOnMobile);
  const interactive = onRowClick !== undefined;
  const click = (row: Row) => (interactive ? () => onRowClick(row) : undefined);
  // Both layouts hold the same window; only the visible one is measured.
  const start = windowed ? rows.start : 0;
  const shown = windowed ? data.slice(start, rows.end) : data;
  const before = windowed ? rows.before : 0;
  const after = windowed ? rows.after : 0;
  const spacer = (height: number) =>
    height > 0 && (
      <tr aria-hidden="true">
        <td colSpan={columns.length} style={{ height, padding: 0 }} />
      </tr>
    );

  return (
    <div ref={windowed ? rows.ref : undefined} style={windowed ? { overflowAnchor: "none" } : undefined}>
      <div className="flex flex-col gap-3 md:hidden" data-layout="cards" style={{ paddingTop: before, paddingBottom: after }}>
        {shown.map((row, offset) => (
          <div
            key={keyExtractor(row)}
            data-list-index={windowed ? start + offset : undefined}
            onClick={click(row)}
            className={cn("glass-card p-4", interactive && "cursor-pointer hover:bg-[var(--theme-glass-bg-hover)]")}
          >
            <div className="font-medium text-text-primary">{primary?.render(row)}</div>
            {secondary.map((column) => (
              <div key={column.key} className="mt-2">
                <div className="text-xs text-text-muted">{column.header}</div>
                <div className="text-sm text-text-secondary">{column.render(row)}</div>
              </div>
            ))}
          </div>
        ))}
      </div>
      <div className="hidden md:block" data-layout="table">
        <table aria-label={ariaLabel} aria-rowcount={windowed ? data.length + 1 : undefined} className="w-full text-sm">
          <thead>
            <tr aria-rowindex={windowed ? 1 : undefined}>
              {columns.map((column, index) => (
                <th
                  key={column.key}
                  className={cn(
                    "px-3 py-2 text-left text-xs font-medium uppercase text-text-muted",
                    index === 0 && "pl-5",
                  )}
                >
                  {column.header}
                </th>
              ))}
            </tr>
          </thead>
          <tbody className="divide-y divide-border">
            {spacer(before)}
            {shown.map((row, offset) => (
              <tr
                key={keyExtractor(row)}
                data-list-index={windowed ? start + offset : undefined}
                aria-rowindex={windowed ? start + offset + 2 : undefined}
                onClick={click(row)}
                className={cn(interactive && "cursor-pointer hover:bg-[var(--theme-glass-bg)]")}
              >
                {columns.map((column, index) => (
                  <td key={column.key} className={cn("px-3 py-3 text-text-secondary", index === 0 && "pl-5")}>
                    {column.render(row)}
                  </td>
                ))}
              </tr>
            ))}
            {spacer(after)}
          </tbody>
        </table>
      </div>
    </div>
  );
}
