import { useId } from "react";
import { cn } from "../../ui";

/** A labelled row of buttons of which one is chosen. */
export function ToggleButtons<Value extends string>({
  label,
  options,
  value,
  onChange,
}: {
  label: string;
  options: readonly Value[];
  value: Value;
  onChange: (value: Value) => void;
}) {
  const labelId = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-sm text-text-secondary" id={labelId}>
        {label}
      </span>
      <div role="group" aria-labelledby={labelId} className="flex gap-2">
        {options.map((option) => (
          <button
            key={option}
            type="button"
            aria-pressed={option === value}
            onClick={() => onChange(option)}
            className={cn(
              "rounded-lg border px-3 py-1.5 text-sm transition-colors",
              option === value
                ? "border-accent bg-[var(--theme-accent-soft)] text-text-primary"
                : "border-border text-text-secondary hover:border-border-hover hover:text-text-primary",
            )}
          >
            {option}
          </button>
        ))}
      </div>
    </div>
  );
}
