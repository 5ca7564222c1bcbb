import { cn } from "./cn";
import { Spinner } from "./Spinner";

export function LoadingState({
  label = "Loading…",
  variant = "block",
  className,
}: {
  label?: string;
  variant?: "block" | "inline";
  className?: string;
}) {
  if (variant === "inline") {
    return (
      <span role="status" aria-live="polite" className={cn("inline-flex items-center gap-2 text-sm text-text-muted", className)}>
        <Spinner size={14} />
        {label}
      </span>
    );
  }
  return (
    <div
      role="status"
      aria-live="polite"
      className={cn("flex flex-col items-center justify-center gap-3 py-12 text-text-muted", className)}
    >
      <Spinner size={20} />
      {label && <span className="text-sm">{label}</span>}
    </div>
  );
}
