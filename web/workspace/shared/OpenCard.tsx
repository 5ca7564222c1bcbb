import type { KeyboardEvent, ReactNode } from "react";
import { useNavigate } from "react-router";
import type { BuiltPath } from "../../api";
import { Card, cn, ErrorMessage } from "../../ui";

/** Columns of the card grids on the team and project pages. */
export const CARD_GRID = "grid-cols-1 sm:grid-cols-2 lg:grid-cols-3";

/** Says why a record's card opens nothing: no address can hold its id. */
export const UNOPENABLE = "This can't be opened";

/**
 * A card that opens `to` on click, Enter or Space; its text is its accessible
 * name. A record whose id no address can hold shows its card with the reason
 * instead, rather than open another page.
 */
export function OpenCard({ to, className, children }: { to: BuiltPath; className?: string; children: ReactNode }) {
  const navigate = useNavigate();
  if (!to.ok) {
    return (
      <Card className={className}>
        {children}
        <ErrorMessage>{`${UNOPENABLE}: ${to.error}`}</ErrorMessage>
      </Card>
    );
  }
  const open = () => navigate(to.path);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      open();
    }
  };
  return (
    <Card
      variant="hover"
      role="button"
      tabIndex={0}
      onClick={open}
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
