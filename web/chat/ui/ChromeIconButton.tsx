import { forwardRef, type PointerEvent, type ReactNode } from "react";

import { cn, Tooltip } from "../../ui";

export interface ChromeIconButtonProps {
  label: string;
  /** Defaults to the label; null shows none. */
  tooltip?: string | null;
  onClick?: () => void;
  active?: boolean;
  tone?: "default" | "voice";
  disabled?: boolean;
  children: ReactNode;
}

// A press inside a draggable title bar must not start a window drag.
const stop = (event: PointerEvent) => event.stopPropagation();

export const ChromeIconButton = forwardRef<HTMLButtonElement, ChromeIconButtonProps>(function ChromeIconButton(
  { label, tooltip, onClick, active, tone = "default", disabled = false, children },
  ref,
) {
  const button = (
    <button
      ref={ref}
      type="button"
      aria-label={label}
      aria-pressed={active === undefined ? undefined : active}
      disabled={disabled}
      onClick={onClick}
      onPointerDown={stop}
      onPointerMove={stop}
      onPointerUp={stop}
      className={cn(
        "inline-flex h-8 w-8 items-center justify-center rounded-lg transition-colors focus-visible:outline-2 focus-visible:outline-[var(--theme-ring-accent)]",
        active
          ? "bg-surface-elevated text-text-primary"
          : tone === "voice"
            ? "text-text-muted hover:text-[var(--theme-voice-accent)]"
            : "text-text-muted hover:text-text-primary",
        disabled && "cursor-not-allowed opacity-50",
      )}
    >
      {children}
    </button>
  );
  if (tooltip === null) return button;
  return <Tooltip content={tooltip ?? label}>{button}</Tooltip>;
});
ChromeIconButton.displayName = "ChromeIconButton";
