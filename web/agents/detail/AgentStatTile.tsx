import { cn } from "../../ui";

export type StatColor = "green" | "amber" | "blue" | "muted";

const COLORS: Record<StatColor, string> = {
  green: "text-emerald-500",
  amber: "text-amber-500",
  blue: "text-accent",
  muted: "text-text-muted",
};

export interface AgentStatTileProps {
  label: string;
  value: string;
  valueColor: StatColor;
  sub?: string;
}

export function AgentStatTile({ label, value, valueColor, sub }: AgentStatTileProps) {
  return (
    <div className="min-w-0 rounded-lg border border-border px-2 py-2">
      <p className="text-[10px] font-semibold tracking-wide text-text-muted uppercase">{label}</p>
      <p className={cn("truncate text-xs font-medium", COLORS[valueColor])} title={value}>
        {value}
      </p>
      {sub && <p className="truncate text-[11px] text-text-muted">{sub}</p>}
    </div>
  );
}
