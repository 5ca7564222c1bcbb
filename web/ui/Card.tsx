import { forwardRef, type HTMLAttributes } from "react";
import { cn } from "./cn";

export interface CardProps extends HTMLAttributes<HTMLDivElement> {
  variant?: "default" | "hover" | "raised";
  /** Padding utility classes; 20 px all round unless given. */
  padding?: string;
}

const VARIANTS = {
  default: "glass-card",
  hover: "glass-card-hover hover:-translate-y-0.5 duration-200",
  raised: "surface-raised",
};

export const Card = forwardRef<HTMLDivElement, CardProps>(function Card(
  { variant = "default", padding = "p-5", className, children, ...rest },
  ref,
) {
  return (
    <div ref={ref} className={cn(VARIANTS[variant], padding, className)} {...rest}>
      {children}
    </div>
  );
});
Card.displayName = "Card";
