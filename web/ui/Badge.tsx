import type { ReactNode } from "react";
import { cn } from "./cn";

export type BadgeVariant = "success" | "warning" | "error" | "info" | "neutral";

const VARIANTS: Record<BadgeVariant, string> = {
  success: "bg-[var(--theme-success-soft)] text-success border-[color-mix(in_srgb,var(--theme-success)_30%,transparent)]",
  warning: "bg-[var(--theme-warning-soft)] text-warning border-[color-mix(in_srgb,var(--theme-warning)_30%,transparent)]",
  error: "bg-[var(--theme-danger-soft)] text-danger border-[color-mix(in_srgb,var(--theme-danger)_30%,transparent)]",
  info: "bg-[var(--theme-accent-soft)] text-accent border-[color-mix(in_srgb,var(--color-accent)_30%,transparent)]",
  neutral: "bg-[var(--theme-glass-bg)] text-text-muted border-[var(--theme-glass-border)]",
};

export function Badge({
  variant = "neutral",
  className,
  children,
}: {
  variant?: BadgeVariant;
  className?: string;
  children?: ReactNode;
}) {
  return (
    <span
      data-variant={variant}
      className={cn(
        "inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs font-medium whitespace-nowrap",
        VARIANTS[variant],
        className,
      )}
    >
      {children}
    </span>
  );
}
