import { AlertTriangle } from "lucide-react";
import { cn } from "../ui";

export function errorText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

export function ErrorNotice({ children, className }: { children: string; className?: string }) {
  return (
    <div
      role="alert"
      className={cn(
        "flex items-start gap-2 rounded-lg border border-red-500/30 bg-[var(--theme-danger-soft)] px-3 py-2 text-sm text-danger",
        className,
      )}
    >
      <AlertTriangle size={16} className="mt-0.5 shrink-0" aria-hidden="true" />
      <span>{children}</span>
    </div>
  );
}
