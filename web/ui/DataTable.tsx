import type { ReactNode } from "react";
import { cn } from "./cn";
import { EmptyState } from "./EmptyState";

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
}

export function DataTable<Row>({
  columns,
  data,
  keyExtractor,
  emptyMessage = "No data",
  emptyState,
  onRowClick,
  ariaLabel,
}: DataTableProps<Row>) {
  if (data.length === 0) return <>{emptyState ?? <EmptyState title={emptyMessage} />}</>;

  const primary = columns.find((c) => c.primary) ?? columns[0];
  const secondary = columns.filter((c) => c !== primary && !c.hideOnMobile);
  const interactive = onRowClick !== undefined;
  const click = (row: Row) => (interactive ? () => onRowClick(row) : undefined);

  return (
    <>
      <div className="flex flex-col gap-3 md:hidden" data-layout="cards">
        {data.map((row) => (
          <div
            key={keyExtractor(row)}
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
        <table aria-label={ariaLabel} className="w-full text-sm">
          <thead>
            <tr>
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
            {data.map((row) => (
              <tr
                key={keyExtractor(row)}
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
          </tbody>
        </table>
      </div>
    </>
  );
}
