import { cn } from "../../ui/cn";

export interface ToggleSwitchProps {
  checked: boolean;
  onChange: (next: boolean) => void;
  /** The accessible name; the visible label sits beside the switch. */
  label?: string;
  labelledBy?: string;
  disabled?: boolean;
}

export function ToggleSwitch({ checked, onChange, label, labelledBy, disabled }: ToggleSwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      aria-labelledby={labelledBy}
      disabled={disabled}
      onClick={() => onChange(!checked)}
      className={cn(
        "relative h-5 w-9 shrink-0 rounded-full transition-colors disabled:opacity-50",
        checked ? "bg-accent" : "bg-bg-tertiary",
      )}
    >
      <span
        aria-hidden="true"
        className={cn(
          "absolute top-0.5 left-0 h-4 w-4 rounded-full bg-white shadow transition-transform",
          checked ? "translate-x-4" : "translate-x-0.5",
        )}
      />
    </button>
  );
}
