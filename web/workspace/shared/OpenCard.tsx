import type { KeyboardEvent, ReactNode } from "react";
import { useNavigate } from "react-router";
import { Card, cn } from "../../ui";

/** Columns of the card grids on the team and project pages. */
export const CARD_GRID = "grid-cols-1 sm:grid-cols-2 lg:grid-cols-3";

/** A card that opens `to` on click, Enter or Space; its text is its accessible name. */
export function OpenCard({ to, className, children }: { to: string; className?: string; children: ReactNode }) {
  const navigate = useNavigate();
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      navigate(to);
    }
  };
  return (
    <Card
      variant="hover"
      role="button"
      tabIndex={0}
      onClick={() => navigate(to)}
      onKeyDown={onKeyDown}
      className={cn(
        "cursor-pointer focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-[var(--theme-ring-accent)]",
        className,
      )}
    >
      {children}
    </Card>
  );
}
