import { useId, useState } from "react";
import { Button } from "../ui/Button";
import { Input } from "../ui/Input";
import { cn } from "../ui/cn";
import { useOnePress } from "../ui/useOnePress";
import { AUTO_RECHARGE_DEFAULTS, autoRechargeDraft, type AutoRechargeSettings } from "./autoRecharge";
import { ErrorMessage } from "../ui";

interface Props {
  /** The stored settings; null until they have been read. */
  config: AutoRechargeSettings | null;
  onSave: (settings: AutoRechargeSettings) => Promise<void>;
  bare?: boolean;
  disabled?: boolean;
  disabledMessage?: string;
  /** Why the stored settings could not be read. */
  loadError?: string | null;
  /** Reads the stored settings again after a failed load. */
  onRetryLoad?: () => unknown;
}

/**
 * The stored auto-recharge settings as a form. The form starts over from the
 * settings whenever they arrive or change, and without settings it offers
 * nothing to save: saving then would put the defaults over values it never
 * read.
 */
export function AutoRechargeForm(props: Props) {
  const { config } = props;
  return <AutoRechargeFields key={config ? `${config.enabled}:${config.thresholdUsd}:${config.amountUsd}` : "unread"} {...props} />;
}

function AutoRechargeFields({ config, onSave, bare = false, disabled = false, disabledMessage, loadError = null, onRetryLoad }: Props) {
  const [enabled, setEnabled] = useState(config?.enabled ?? AUTO_RECHARGE_DEFAULTS.enabled);
  const [threshold, setThreshold] = useState(String(config?.thresholdUsd ?? AUTO_RECHARGE_DEFAULTS.thresholdUsd));
  const [amount, setAmount] = useState(String(config?.amountUsd ?? AUTO_RECHARGE_DEFAULTS.amountUsd));
  const [saving, setSaving] = useState(false);
  const [invalid, setInvalid] = useState<string | null>(null);
  const press = useOnePress();
  const switchId = useId();
  const blocked = disabled || config === null;

  const save = () => {
    const draft = autoRechargeDraft(enabled, threshold, amount);
    if (!draft.ok) {
      setInvalid(draft.error);
      return;
    }
    setInvalid(null);
    press(async () => {
      setSaving(true);
      try {
        await onSave(draft.settings);
      } finally {
        setSaving(false);
      }
    });
  };

  const body = (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold text-text-primary">Auto-Recharge</h3>
        <label htmlFor={switchId} className={cn("relative inline-flex cursor-pointer items-center", blocked && "pointer-events-none opacity-50")}>
          <input
            id={switchId}
            type="checkbox"
            role="switch"
            aria-label="Auto-Recharge"
            className="peer sr-only"
            checked={enabled}
            disabled={blocked}
            onChange={(event) => {
              setEnabled(event.target.checked);
              setInvalid(null);
            }}
          />
          <span className="h-5 w-9 rounded-full bg-border transition-colors peer-checked:bg-accent peer-focus-visible:ring-2 peer-focus-visible:ring-[var(--theme-ring-accent)]" />
          <span className="absolute left-0.5 top-0.5 h-4 w-4 rounded-full bg-white transition-transform peer-checked:translate-x-4" />
        </label>
      </div>
      {disabled && disabledMessage && <p className="text-sm text-yellow-500">{disabledMessage}</p>}
      {loadError !== null && (
        <ErrorMessage onRetry={onRetryLoad}>
          Couldn't load auto-recharge settings: {loadError}
        </ErrorMessage>
      )}
      {enabled && !blocked && (
        <div className="grid grid-cols-2 gap-3">
          <Input label="Recharge when below $" type="number" min={1} step={1} value={threshold} onChange={(e) => setThreshold(e.target.value)} />
          <Input
            label="Top up by $"
            type="number"
            min={5}
            step={5}
            value={amount}
            error={invalid ?? undefined}
            onChange={(e) => {
              setAmount(e.target.value);
              setInvalid(null);
            }}
          />
        </div>
      )}
      <div>
        <Button size="sm" loading={saving} disabled={blocked} onClick={save}>
          Save
        </Button>
      </div>
    </div>
  );
  return bare ? body : <div className="glass-card p-5">{body}</div>;
}
