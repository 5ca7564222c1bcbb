import { useState } from "react";
import { Button } from "../ui/Button";
import { Input } from "../ui/Input";
import { cn } from "../ui/cn";
import { useOnePress } from "../ui/useOnePress";
import { centsToUsd, formatCents } from "./money";
import { MIN_TOP_UP_CENTS, MIN_TOP_UP_MESSAGE, TOP_UP_PRESETS_USD, isBelowMinimum, topUpCents } from "./topUp";
import { ErrorMessage } from "../ui";

interface Props {
  /** Resolves true when the credits were added; on false the form keeps the amount for another try. */
  onTopUp: (amountUsd: number) => Promise<boolean>;
  bare?: boolean;
  disabled?: boolean;
  disabledMessage?: string;
  /** A top-up already runs, perhaps one this form's earlier mount started: the form waits for it. */
  processing?: boolean;
}

export function TopUpForm({ onTopUp, bare = false, disabled: unavailable = false, disabledMessage, processing: elsewhere = false }: Props) {
  const [preset, setPreset] = useState<number | null>(null);
  const [custom, setCustom] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const press = useOnePress();
  const processing = submitting || elsewhere;
  const disabled = unavailable || processing;

  const cents = topUpCents(preset, custom);
  const below = isBelowMinimum(cents);

  const submit = () => {
    if (cents <= 0 || disabled) return;
    if (below) {
      setError(MIN_TOP_UP_MESSAGE);
      return;
    }
    press(async () => {
      setError(null);
      setSubmitting(true);
      try {
        if (await onTopUp(centsToUsd(cents))) {
          setPreset(null);
          setCustom("");
        }
      } finally {
        setSubmitting(false);
      }
    });
  };

  const body = (
    // The browser's step check would refuse cents; the amount is rounded to whole cents instead.
    <form
      noValidate
      aria-label="Add Credits"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
      className="flex flex-col gap-3"
    >
      <h3 className="text-sm font-semibold text-text-primary">Add Credits</h3>
      {unavailable && disabledMessage && <p className="text-sm text-yellow-500">{disabledMessage}</p>}
      <div className={cn("flex flex-wrap gap-2", disabled && "pointer-events-none opacity-50")} role="group" aria-label="Preset amounts">
        {TOP_UP_PRESETS_USD.map((usd) => (
          <button
            key={usd}
            type="button"
            disabled={disabled}
            aria-pressed={preset === usd}
            onClick={() => {
              setPreset(usd);
              setCustom("");
              setError(null);
            }}
            className={cn(
              "rounded-full border px-3 py-1 text-sm",
              preset === usd ? "border-accent bg-accent text-white" : "border-border bg-[var(--theme-glass-bg)] text-text-secondary",
            )}
          >
            ${usd}
          </button>
        ))}
      </div>
      <Input
        label="Custom amount"
        type="number"
        min={MIN_TOP_UP_CENTS / 100}
        step={1}
        placeholder={`Min ${formatCents(MIN_TOP_UP_CENTS)}`}
        value={custom}
        disabled={unavailable}
        // Read-only rather than disabled while a top-up runs, so the field Enter was pressed in keeps the focus.
        readOnly={processing}
        onChange={(event) => {
          setCustom(event.target.value);
          setPreset(null);
          setError(null);
        }}
      />
      {(error ?? (below ? MIN_TOP_UP_MESSAGE : null)) && (
        <ErrorMessage>
          {error ?? MIN_TOP_UP_MESSAGE}
        </ErrorMessage>
      )}
      <Button type="submit" loading={processing} disabled={unavailable || cents <= 0 || below}>
        Add Credits {cents > 0 ? `(${formatCents(cents)})` : ""}
      </Button>
    </form>
  );
  return bare ? body : <div className="glass-card p-5">{body}</div>;
}
