import { forwardRef, type ButtonHTMLAttributes } from "react";
import { cn } from "./cn";
import { Spinner } from "./Spinner";

export type ButtonVariant = "primary" | "secondary" | "ghost" | "danger";
export type ButtonSize = "sm" | "md" | "lg";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  loading?: boolean;
}

const VARIANTS: Record<ButtonVariant, string> = {
  primary: "bg-accent hover:bg-accent-hover text-white",
  secondary:
    "border border-border hover:border-border-hover text-text-secondary hover:text-text-primary bg-[var(--theme-glass-bg)] hover:bg-[var(--theme-glass-bg-hover)]",
  ghost: "text-text-secondary bg-transparent hover:bg-[var(--theme-glass-bg)]",
  danger: "bg-red-500 hover:bg-red-600 text-white",
};

const SIZES: Record<ButtonSize, string> = {
  sm: "text-xs px-2.5 py-1 rounded-md min-h-[44px] md:min-h-0",
  md: "text-sm px-4 py-2 rounded-lg min-h-[48px] md:min-h-0",
  lg: "text-base px-6 py-3 rounded-lg min-h-[48px] md:min-h-0",
};

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant = "primary", size = "md", loading = false, disabled, className, children, type = "button", ...rest },
  ref,
) {
  return (
    <button
      ref={ref}
      type={type}
      disabled={disabled || loading}
      aria-busy={loading || undefined}
      className={cn(
        "inline-flex items-center justify-center gap-2 font-medium transition-all duration-150 ease-out",
        "active:scale-[0.98] disabled:opacity-50 disabled:cursor-not-allowed",
        "focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-[var(--theme-ring-accent)] focus-visible:ring-offset-2 focus-visible:ring-offset-bg-primary",
        VARIANTS[variant],
        SIZES[size],
        className,
      )}
      {...rest}
    >
      {loading && <Spinner size={16} />}
      {children}
    </button>
  );
});
Button.displayName = "Button";
