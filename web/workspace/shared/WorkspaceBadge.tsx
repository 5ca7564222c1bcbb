import type { ReactNode } from "react";
import { Badge, type BadgeVariant } from "../../ui";

// Muted text on the glass background and accent text on the accent tint fall
// below the contrast small text needs on the dark theme; these variants keep
// their tint and border but take a stronger text colour.
const READABLE_TEXT: Partial<Record<BadgeVariant, string>> = {
  neutral: "text-text-secondary!",
  info: "text-text-primary!",
};

export function WorkspaceBadge({ variant = "neutral", children }: { variant?: BadgeVariant; children?: ReactNode }) {
  return (
    <Badge variant={variant} className={READABLE_TEXT[variant]}>
      {children}
    </Badge>
  );
}
