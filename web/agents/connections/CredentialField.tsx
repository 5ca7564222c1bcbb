import { useId } from "react";
import { inputPattern, type CredentialFieldSpec, type CredentialValue, type CredentialValues } from "./manifest";

export interface CredentialFieldProps {
  field: CredentialFieldSpec;
  value: CredentialValue | undefined;
  revealed: boolean;
  onChange: (value: CredentialValue) => void;
  onToggleReveal: () => void;
  secretPlaceholder?: string;
  /** False where a blank value is allowed even though the manifest requires it. */
  enforceRequired?: boolean;
}

const inputClass =
  "min-h-[40px] w-full rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 text-sm text-text-primary placeholder:text-text-muted focus:border-accent focus:outline-none";

// Every text from the manifest is rendered as a plain React text node: the
// manifest's author is not trusted with markup.
export function CredentialField({
  field,
  value,
  revealed,
  onChange,
  onToggleReveal,
  secretPlaceholder,
  enforceRequired = true,
}: CredentialFieldProps) {
  const id = useId();
  const descriptionId = `${id}-description`;
  const description = field.description ? (
    <p id={descriptionId} className="text-xs text-text-muted">
      {field.description}
    </p>
  ) : null;
  const describedBy = field.description ? descriptionId : undefined;

  if (field.type === "boolean") {
    return (
      <div className="flex flex-col gap-1">
        <label className="flex items-center gap-2 text-sm text-text-primary">
          <input type="checkbox" checked={value === true} onChange={(e) => onChange(e.target.checked)} aria-describedby={describedBy} />
          {field.label}
        </label>
        {description}
      </div>
    );
  }

  const required = field.required && enforceRequired;
  const label = (
    <label htmlFor={id} className="text-sm text-text-secondary">
      {field.label}
      {field.required && <span className="text-red-500"> *</span>}
    </label>
  );

  if (field.type === "number") {
    return (
      <div className="flex flex-col gap-1.5">
        {label}
        <input
          id={id}
          type="number"
          value={typeof value === "number" && Number.isFinite(value) ? value : ""}
          placeholder={field.placeholder}
          required={required}
          onChange={(e) => onChange(e.target.value === "" ? NaN : Number(e.target.value))}
          aria-describedby={describedBy}
          className={inputClass}
        />
        {description}
      </div>
    );
  }

  const secret = field.type === "secret";
  return (
    <div className="flex flex-col gap-1.5">
      {label}
      <div className="flex items-center gap-2">
        <input
          id={id}
          type={secret && !revealed ? "password" : "text"}
          value={typeof value === "string" ? value : ""}
          placeholder={secret ? (secretPlaceholder ?? field.placeholder) : field.placeholder}
          required={required}
          pattern={inputPattern(field.pattern)}
          autoComplete={secret ? "new-password" : undefined}
          onChange={(e) => onChange(e.target.value)}
          aria-describedby={describedBy}
          className={inputClass}
        />
        {secret && (
          <button
            type="button"
            onClick={onToggleReveal}
            aria-label={`${revealed ? "Hide" : "Reveal"} ${field.label}`}
            className="rounded-md border border-border px-2 py-2 text-xs text-text-secondary hover:text-text-primary"
          >
            {revealed ? "Hide" : "Reveal"}
          </button>
        )}
      </div>
      {description}
    </div>
  );
}

/** One field a manifest declares per row, each with its own reveal state. */
export function CredentialFieldset({
  legend,
  fields,
  values,
  revealed,
  onChange,
  onToggleReveal,
  keepsStoredSecrets = false,
}: {
  legend: string;
  fields: CredentialFieldSpec[];
  values: CredentialValues;
  revealed: Record<string, boolean>;
  onChange: (key: string, value: CredentialValue) => void;
  onToggleReveal: (key: string) => void;
  /** A blank secret keeps the stored one, so it is never required. */
  keepsStoredSecrets?: boolean;
}) {
  return (
    <fieldset className="flex flex-col gap-4">
      <legend className="mb-2 text-sm font-semibold text-text-primary">{legend}</legend>
      {fields.map((field) => (
        <CredentialField
          key={field.key}
          field={field}
          value={values[field.key]}
          revealed={revealed[field.key] === true}
          onChange={(value) => onChange(field.key, value)}
          onToggleReveal={() => onToggleReveal(field.key)}
          secretPlaceholder={keepsStoredSecrets ? "Leave blank to keep current" : undefined}
          enforceRequired={!(keepsStoredSecrets && field.type === "secret")}
        />
      ))}
    </fieldset>
  );
}
