import { formatCostUsd } from "../ui/format";
import { cn } from "../ui/cn";
import { barHeights, labelledBars } from "./usageWindow";

export interface ChartPoint {
  label: string;
  value: number;
}

export function UsageChart({ data, height = 176 }: { data: ChartPoint[]; height?: number }) {
  if (data.length === 0) {
    return (
      <div className="flex items-center justify-center text-xs text-text-muted" style={{ height }}>
        No usage in the last 30 days
      </div>
    );
  }
  const heights = barHeights(
    data.map((d) => d.value),
    height,
  );
  const shown = labelledBars(data.length);
  const last = data.length - 1;
  return (
    <div>
      <ul className="flex items-end gap-1" style={{ height }} aria-label="Spend per day">
        {data.map((point, i) => {
          const text = `${point.label}: ${formatCostUsd(point.value)}`;
          return (
            <li key={i} title={text} className="flex-1 rounded-t bg-accent" style={{ height: heights[i] }} data-testid="usage-bar">
              <span className="sr-only">{text}</span>
            </li>
          );
        })}
      </ul>
      <div className="mt-1 flex gap-1" aria-hidden>
        {data.map((point, i) => (
          <span
            key={i}
            data-testid="usage-bar-label"
            className={cn("min-w-0 flex-1 whitespace-nowrap text-[10px] text-text-muted", i === 0 ? "text-left" : i === last ? "text-right" : "text-center")}
          >
            {shown.has(i) ? point.label : ""}
          </span>
        ))}
      </div>
    </div>
  );
}
