import { X } from "lucide-react";
import { SECRET_FIELD_TYPES } from "../../api";
import { cn } from "../../ui";
import { valuePlaceholder, type FieldRow } from "./secretForm";

export interface SecretFieldProps {
  field: FieldRow;
  isExisting: boolean;
  onChange: (change: Partial<FieldRow>) => void;
  onRemove: () => void;
}

const INPUT = "rounded-md border border-border bg-[var(--theme-glass-bg)] px-2 py-1 text-sm text-text-primary placeholder:text-text-muted focus:border-accent focus:outline-none";

export function SecretField({ field, isExisting, onChange, onRemove }: SecretFieldProps) {
  const encrypted = field.sensitivity === "encrypted";
  const name = field.key || "new field";
  return (
    <div
      role="group"
      aria-label={`Field ${name}`}
      className={cn("flex flex-col gap-2 rounded-lg border p-3", encrypted ? "border-accent/40 bg-[var(--theme-accent-soft)]" : "border-border")}
    >
      <div className="flex items-center gap-2">
        <input
          className={cn(INPUT, "flex-1 font-mono")}
          aria-label="Field key"
          placeholder="field key"
          value={field.key}
          onChange={(e) => onChange({ key: e.target.value })}
        />
        <select className={INPUT} aria-label={`Format of ${name}`} value={field.format || "text"} onChange={(e) => onChange({ format: e.target.value })}>
          {SECRET_FIELD_TYPES.map((format) => (
            <option key={format} value={format}>
              {format}
            </option>
          ))}
        </select>
        <button type="button" className="rounded p-1 text-text-secondary hover:text-text-primary" aria-label={`Remove field ${name}`} onClick={onRemove}>
          <X size={14} aria-hidden="true" />
        </button>
      </div>
      <div className="flex items-center gap-2">
        <label className="flex items-center gap-1.5 text-xs text-text-secondary">
          <input type="checkbox" checked={encrypted} onChange={(e) => onChange({ sensitivity: e.target.checked ? "encrypted" : "plaintext" })} />
          Encrypted
        </label>
        <input
          className={cn(INPUT, "flex-1 font-mono")}
          aria-label={`Value of ${name}`}
          type={encrypted ? "password" : "text"}
          // Keeps the browser's password manager away from sealed values.
          autoComplete={encrypted ? "new-password" : "off"}
          placeholder={valuePlaceholder(field, isExisting)}
          value={field.value}
          onChange={(e) => onChange(encrypted ? { value: e.target.value, rotate: true } : { value: e.target.value })}
        />
      </div>
    </div>
  );
}
