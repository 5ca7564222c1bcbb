import type { ReactNode } from "react";
import { cn } from "../../ui";

/** A large choice button; the chosen one carries the accent border. */
export function SelectCard({
  selected,
  onSelect,
  children,
  className,
}: {
  selected: boolean;
  onSelect: () => void;
  children: ReactNode;
  className?: string;
}) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onSelect}
      className={cn(
        "flex w-full flex-col gap-1 rounded-xl border p-4 text-left transition-colors",
        "focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-[var(--theme-ring-accent)]",
        selected
          ? "border-accent bg-[var(--theme-accent-soft)]"
          : "border-border hover:border-border-hover hover:bg-[var(--theme-glass-bg-hover)]",
        className,
      )}
    >
      {children}
    </button>
  );
}
