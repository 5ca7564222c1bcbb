import { useEffect, useRef, useState } from "react";
import type { CallOptions } from "../api";
import type { UsageLimit } from "../api/groups/balance";
import { Button } from "../ui/Button";
import { Input } from "../ui/Input";
import { Modal } from "../ui/Modal";
import { useOnePress } from "../ui/useOnePress";
import { SCOPE_CHOICES, USAGE_LIMIT_CAPS, filledCaps, hasFilters, usageLimitForm, usageLimitPayload, type UsageLimitForm } from "./usageLimits";
import { errorText } from "../ui";

export interface ScopeOptions {
  agents: { id: string; name: string }[];
  teams: { id: string; name: string }[];
  projects: { id: string; name: string }[];
}

const NO_OPTIONS: ScopeOptions = { agents: [], teams: [], projects: [] };
const SCOPE_PICK: Record<string, { label: string; placeholder: string; key: keyof ScopeOptions }> = {
  agent: { label: "Agent", placeholder: "Select agent...", key: "agents" },
  team: { label: "Team", placeholder: "Select team...", key: "teams" },
  project: { label: "Project", placeholder: "Select project...", key: "projects" },
};
const SELECT = "w-full rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 text-sm text-text-primary";

interface Props {
  open: boolean;
  onClose: () => void;
  limit?: UsageLimit;
  scopeType?: string;
  scopeId?: string;
  showScopePicker?: boolean;
  scopeOptions?: ScopeOptions;
  onCreate: (limit: Record<string, unknown>, options: CallOptions) => Promise<void>;
  onUpdate: (limitId: string, updates: Record<string, unknown>, options: CallOptions) => Promise<void>;
}

/**
 * Creates or edits one limit. Closing it (Cancel, Escape, the close button)
 * gives up on a save in flight: its request is aborted, its outcome dropped,
 * and the next opening starts free, its press not held by the one given up.
 */
export function UsageLimitDialog({ open, onClose, limit, scopeType, scopeId, showScopePicker = false, scopeOptions = NO_OPTIONS, onCreate, onUpdate }: Props) {
  const [form, setForm] = useState<UsageLimitForm>(() => usageLimitForm(limit, scopeType, scopeId));
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const press = useOnePress();
  const saveInFlight = useRef<AbortController | null>(null);
  // Each opening presses under its own key.
  const [opening, setOpening] = useState(0);

  // Each opening starts from the stored limit, never from an abandoned edit.
  useEffect(() => {
    if (!open) return;
    setForm(usageLimitForm(limit, scopeType, scopeId));
    setFiltersOpen(hasFilters(limit));
    setError(null);
  }, [open, limit, scopeType, scopeId]);

  const editing = limit !== undefined;
  const effective = { ...form, scopeType: scopeType ?? form.scopeType, scopeId: scopeId ?? form.scopeId };
  const payload = usageLimitPayload(effective, editing);
  const noCap = Object.keys(filledCaps(form)).length === 0;
  const pickScope = !editing && (showScopePicker || scopeType === undefined);
  const pick = SCOPE_PICK[form.scopeType];
  const set = (patch: Partial<UsageLimitForm>) => setForm((f) => ({ ...f, ...patch }));

  const save = () => {
    if (payload === null) return;
    press(async () => {
      const attempt = new AbortController();
      saveInFlight.current = attempt;
      setSaving(true);
      setError(null);
      try {
        if (editing) await onUpdate(limit.limitId, payload, { signal: attempt.signal });
        else await onCreate(payload, { signal: attempt.signal });
        if (!attempt.signal.aborted) onClose();
      } catch (cause) {
        if (!attempt.signal.aborted) setError(errorText(cause, "Failed to save usage limit"));
      } finally {
        if (saveInFlight.current === attempt) {
          saveInFlight.current = null;
          setSaving(false);
        }
      }
    }, String(opening));
  };

  const close = () => {
    const attempt = saveInFlight.current;
    if (attempt) {
      saveInFlight.current = null;
      attempt.abort();
      setSaving(false);
      setOpening((n) => n + 1);
    }
    onClose();
  };

  const subtitle = ["agent", "team", "project"].includes(effective.scopeType)
    ? `Set spend caps for this ${effective.scopeType}`
    : "Set spend caps across all agents";

  return (
    <Modal
      open={open}
      onClose={close}
      title={editing ? "Edit Usage Limit" : "Add Usage Limit"}
      subtitle={subtitle}
      footer={
        <div className="flex w-full items-center gap-2">
          <p className="flex-1 text-sm text-danger" role={error ? "alert" : undefined}>
            {error}
          </p>
          <Button variant="ghost" onClick={close}>
            Cancel
          </Button>
          <Button disabled={saving || payload === null} onClick={save}>
            {saving ? "Saving..." : editing ? "Update" : "Create"}
          </Button>
        </div>
      }
    >
      <div className="flex flex-col gap-4">
        {pickScope && (
          <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
            <label className="flex flex-col gap-1.5 text-sm text-text-secondary">
              Scope
              <select className={SELECT} value={form.scopeType} onChange={(e) => set({ scopeType: e.target.value, scopeId: "" })}>
                {SCOPE_CHOICES.map((c) => (
                  <option key={c.value} value={c.value}>
                    {c.label}
                  </option>
                ))}
              </select>
            </label>
            {pick && (
              <label className="flex flex-col gap-1.5 text-sm text-text-secondary">
                {pick.label}
                <select className={SELECT} value={form.scopeId} onChange={(e) => set({ scopeId: e.target.value })}>
                  <option value="">{pick.placeholder}</option>
                  {scopeOptions[pick.key].map((o) => (
                    <option key={o.id} value={o.id}>
                      {o.name}
                    </option>
                  ))}
                </select>
              </label>
            )}
          </div>
        )}
        <div>
          <button type="button" className="text-sm text-accent hover:underline" aria-expanded={filtersOpen} onClick={() => setFiltersOpen((v) => !v)}>
            {filtersOpen ? "Hide filters" : "Add service filters (optional)"}
          </button>
          {filtersOpen && (
            <div className="mt-3 grid grid-cols-3 gap-3">
              <Input label="Service" placeholder="e.g. ai, tts" value={form.serviceType} onChange={(e) => set({ serviceType: e.target.value })} />
              <Input label="Provider" placeholder="e.g. anthropic" value={form.provider} onChange={(e) => set({ provider: e.target.value })} />
              <Input label="Product" placeholder="e.g. claude-sonnet-4-6" value={form.product} onChange={(e) => set({ product: e.target.value })} />
            </div>
          )}
        </div>
        <section aria-labelledby="usage-limit-caps">
          <h4 id="usage-limit-caps" className="mb-2 text-sm font-semibold text-text-primary">
            Spend Caps
          </h4>
          <div className="grid grid-cols-2 gap-3">
            {USAGE_LIMIT_CAPS.map(({ field, label }) => (
              <Input
                key={field}
                label={label}
                type="number"
                min={0}
                step={0.01}
                placeholder="No limit"
                value={form.caps[field]}
                onChange={(e) => set({ caps: { ...form.caps, [field]: e.target.value } })}
              />
            ))}
          </div>
          {noCap && <p className="mt-2 text-xs text-text-muted">Set at least one cap to save</p>}
        </section>
      </div>
    </Modal>
  );
}
