import { forwardRef, type ButtonHTMLAttributes } from "react";
import { cn } from "./cn";

export interface IconButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  size?: "sm" | "md" | "lg";
  variant?: "ghost" | "outline" | "solid";
}

const SIZES = {
  sm: "w-9 h-9 rounded-md",
  md: "w-11 h-11 rounded-lg",
  lg: "w-12 h-12 rounded-lg",
};

const VARIANTS = {
  ghost:
    "text-text-secondary hover:text-text-primary hover:bg-[var(--theme-glass-bg-hover)] border border-transparent",
  outline: "text-text-secondary border border-border hover:border-border-hover bg-transparent",
  solid: "text-white bg-accent hover:bg-accent-hover",
};

export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  { size = "md", variant = "ghost", type = "button", className, children, ...rest },
  ref,
) {
  return (
    <button
      ref={ref}
      type={type}
      className={cn(
        "inline-flex items-center justify-center shrink-0 transition-colors duration-150",
        "disabled:opacity-50 disabled:cursor-not-allowed",
        SIZES[size],
        VARIANTS[variant],
        className,
      )}
      {...rest}
    >
      {children}
    </button>
  );
});
IconButton.displayName = "IconButton";
