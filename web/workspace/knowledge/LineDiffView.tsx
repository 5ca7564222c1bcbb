import { useMemo } from "react";
import { cn } from "../../ui";
import { boundedDiffRows, type DiffRow } from "./pairDiffLines";

export interface LineDiffViewProps {
  oldText: string;
  newText: string;
  oldLabel: string;
  newLabel: string;
}

const TINT = { rose: "bg-rose-500/15 text-text-primary", emerald: "bg-emerald-500/15 text-text-primary", muted: "text-text-secondary" };

function leftTint(row: DiffRow) {
  return row.type === "del" || row.type === "change" ? TINT.rose : TINT.muted;
}

function rightTint(row: DiffRow) {
  return row.type === "add" || row.type === "change" ? TINT.emerald : TINT.muted;
}

/** Said in place of a comparison that is not made here. */
export function DiffNotShown({ reason }: { reason: string }) {
  return <p className="px-3 py-4 text-sm text-text-secondary">{reason}</p>;
}

/** Two texts side by side, line against line; texts too large to compare say so instead. */
export function LineDiffView({ oldText, newText, oldLabel, newLabel }: LineDiffViewProps) {
  const rows = useMemo(() => boundedDiffRows(oldText, newText), [oldText, newText]);
  return (
    <div className="overflow-hidden rounded-lg border border-border" data-testid="line-diff">
      <div className="grid grid-cols-2 border-b border-border bg-[var(--theme-glass-bg)] text-xs font-medium text-text-secondary">
        <div className="truncate px-3 py-2">{oldLabel}</div>
        <div className="truncate border-l border-border px-3 py-2">{newLabel}</div>
      </div>
      {typeof rows === "string" ? (
        <DiffNotShown reason={rows} />
      ) : rows.length === 0 ? (
        <DiffNotShown reason="No differences." />
      ) : (
        <div className="max-h-[50vh] overflow-auto">
          <div className="grid grid-cols-2 font-mono text-xs">
            {rows.map((row, i) => (
              <div key={i} className="contents" data-row-type={row.type}>
                <div className={cn("px-3 py-0.5 whitespace-pre-wrap break-words", leftTint(row))}>{row.left ?? " "}</div>
                <div className={cn("border-l border-border px-3 py-0.5 whitespace-pre-wrap break-words", rightTint(row))}>{row.right ?? " "}</div>
              </div>
            ))}
          </div>
        </div>
      )}
    </div>
  );
}
