import { Info } from "lucide-react";
import type { ReactNode } from "react";
import { cn } from "./cn";

/**
 * How a state the user should know of shows when it is no failure (a check
 * under way, a result to act on): announced politely as a status, in the
 * theme's neutral colours, with what the user may do about it under the
 * words. Failures are an `ErrorMessage`.
 */
export function StatusMessage({ children, action, className }: { children?: ReactNode; action?: ReactNode; className?: string }) {
  return (
    <div role="status" className={cn("flex items-start gap-2 rounded-lg border border-border bg-bg-secondary px-3 py-2 text-sm text-text-primary", className)}>
      <Info size={16} className="mt-0.5 shrink-0 text-text-secondary" aria-hidden="true" />
      <div className="min-w-0 break-words">
        {children}
        {action && <div className="mt-2">{action}</div>}
      </div>
    </div>
  );
}
