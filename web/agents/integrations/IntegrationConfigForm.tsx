import { useId, type ReactNode } from "react";
import { Input } from "../../ui";
import { parseSelection, type ConfigField, type FormValues } from "./integrationRules";

export interface IntegrationConfigFormProps {
  fields: readonly ConfigField[];
  values: FormValues;
  onChange: (key: string, text: string) => void;
  onMultiSelectToggle: (key: string, optionValue: string) => void;
  renderOAuthField?: (field: ConfigField) => ReactNode;
}

const labelOf = (field: ConfigField) => field.label || field.key;

function Required({ field }: { field: ConfigField }) {
  return field.required ? <span className="text-red-500"> *</span> : null;
}

function Description({ field, id }: { field: ConfigField; id?: string }) {
  return field.description ? (
    <p id={id} className="text-xs text-text-secondary">
      {field.description}
    </p>
  ) : null;
}

const SELECT_CLASS =
  "w-full rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 text-sm text-text-primary focus:border-accent focus:outline-none";

function SelectField({ field, value, options, onChange }: { field: ConfigField; value: string; options: { value: string; label: string }[]; onChange: (text: string) => void }) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm text-text-secondary">
        {labelOf(field)}
        <Required field={field} />
      </label>
      <select id={id} value={value} onChange={(e) => onChange(e.target.value)} className={SELECT_CLASS}>
        <option value="">Select...</option>
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
      <Description field={field} />
    </div>
  );
}

function FieldControl({ field, value, onChange, onToggle }: { field: ConfigField; value: string; onChange: (text: string) => void; onToggle: (optionValue: string) => void }) {
  const descriptionId = useId();
  if (field.type === "boolean") {
    return (
      <div className="flex flex-col gap-1">
        <label className="flex items-center gap-2 text-sm text-text-primary">
          <input type="checkbox" checked={value === "true"} onChange={(e) => onChange(e.target.checked ? "true" : "false")} aria-describedby={field.description ? descriptionId : undefined} />
          {labelOf(field)}
          <Required field={field} />
        </label>
        <Description field={field} id={descriptionId} />
      </div>
    );
  }
  if (field.type === "multi_select" && field.select_options?.length) {
    const selected = parseSelection(value);
    return (
      <fieldset className="flex flex-col gap-1.5">
        <legend className="text-sm text-text-secondary">
          {labelOf(field)}
          <Required field={field} />
        </legend>
        {field.select_options.map((option) => (
          <label key={option.value} className="flex items-center gap-2 text-sm text-text-primary">
            <input type="checkbox" checked={selected.includes(option.value)} onChange={() => onToggle(option.value)} />
            {option.label}
          </label>
        ))}
        <Description field={field} />
      </fieldset>
    );
  }
  if (field.type === "select" && field.select_options?.length) {
    return <SelectField field={field} value={value} options={field.select_options} onChange={onChange} />;
  }
  if (field.type === "enum" && field.options?.length) {
    return <SelectField field={field} value={value} options={field.options.map((o) => ({ value: o, label: o }))} onChange={onChange} />;
  }
  const secret = field.type === "secret";
  const label = labelOf(field) + (field.required ? " *" : "") + (secret ? " (secret)" : "");
  return (
    <div className="flex flex-col gap-1">
      <Input
        label={label}
        type={secret ? "password" : field.type === "number" ? "number" : "text"}
        placeholder={secret ? "••••••••••••" : field.description || `Enter ${labelOf(field).toLowerCase()}`}
        value={value}
        autoComplete={secret ? "off" : undefined}
        onChange={(e) => onChange(e.target.value)}
      />
      {!secret && <Description field={field} />}
    </div>
  );
}

/** An integration's settings, every value kept as text until it is sent. */
export function IntegrationConfigForm({ fields, values, onChange, onMultiSelectToggle, renderOAuthField }: IntegrationConfigFormProps) {
  const oauth = renderOAuthField ? fields.filter((f) => f.type === "oauth_connect") : [];
  const rest = fields.filter((f) => f.type !== "oauth_connect" && !f.hidden);
  return (
    <div className="flex flex-col gap-4">
      {oauth.map((field) => (
        <div key={field.key}>{renderOAuthField?.(field)}</div>
      ))}
      {rest.map((field) => (
        <FieldControl
          key={field.key}
          field={field}
          value={values[field.key] ?? ""}
          onChange={(text) => onChange(field.key, text)}
          onToggle={(optionValue) => onMultiSelectToggle(field.key, optionValue)}
        />
      ))}
    </div>
  );
}
