import type { ReactNode } from "react";
import { cn } from "../../ui";

export interface AgentInfoRowProps {
  label: string;
  value: string;
  truncate?: boolean;
  action?: ReactNode;
}

export function AgentInfoRow({ label, value, truncate, action }: AgentInfoRowProps) {
  return (
    <div className="flex items-center justify-between gap-2 py-1 text-xs">
      <dt className="text-text-muted">{label}</dt>
      <dd className="flex min-w-0 items-center gap-1 text-text-primary">
        <span className={cn(truncate && "block max-w-[140px] truncate")} title={truncate ? value : undefined}>
          {value}
        </span>
        {action}
      </dd>
    </div>
  );
}
