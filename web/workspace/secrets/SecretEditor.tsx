import { X } from "lucide-react";
import { useEffect, useRef, useState, type FormEvent, type KeyboardEvent, type ReactNode } from "react";
import { SECRET_CATEGORIES } from "../../api";
import type { Secret, SecretSummary } from "../../api/groups";
import { Button, Input, Modal, ErrorMessage, errorText, useOnePress } from "../../ui";
import { SecretField } from "./SecretField";
import {
  addTag,
  blankRow,
  formFromSecret,
  initialForm,
  isStoredEncrypted,
  planSecretSave,
  rowIds,
  type FieldRow,
  type FieldWrite,
  type MetadataWrite,
  type SecretForm,
} from "./secretForm";

export interface SecretEditorProps {
  mode: "create" | "edit";
  existing?: SecretSummary;
  aggregate?: Secret;
  aggregateLoading?: boolean;
  /** Why the secret could not be loaded; saving waits for it. */
  aggregateError?: { message: string } | null;
  onClose: () => void;
  onCreate: (secret: MetadataWrite & { fields: FieldWrite[] }) => Promise<unknown>;
  onUpdateMetadata: (metadata: MetadataWrite) => Promise<unknown>;
  onSetField: (field: FieldWrite) => Promise<unknown>;
  onRemoveField: (key: string) => Promise<unknown>;
  onSaved: () => void;
  historySlot?: ReactNode;
}

const FORM_ID = "secret-editor-form";

export function SecretEditor(props: SecretEditorProps) {
  const { mode, existing, aggregate, aggregateLoading, aggregateError, onClose, historySlot } = props;
  const [nextId] = useState(rowIds);
  const [form, setForm] = useState<SecretForm>(() => initialForm(nextId));
  const [tagInput, setTagInput] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const press = useOnePress();
  // The form is filled from the stored secret once per opening: a refetch
  // (window focus, a save's invalidation) must never replace what was typed.
  const [filled, setFilled] = useState(false);
  const nameRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (mode !== "edit" || filled || !aggregate) return;
    setForm(formFromSecret(aggregate, nextId));
    setFilled(true);
  }, [mode, filled, aggregate, nextId]);

  const waitingForSecret = mode === "edit" && !filled;
  // While the stored secret loads, the name field is disabled and cannot take
  // the focus it asks for; once the secret is in, it takes it, unless the user
  // is already elsewhere in the form.
  useEffect(() => {
    const name = nameRef.current;
    if (!waitingForSecret && name && !name.form?.contains(document.activeElement)) name.focus();
  }, [waitingForSecret]);

  const update = (change: Partial<SecretForm>) => setForm((current) => ({ ...current, ...change }));
  const updateRow = (id: string, change: Partial<FieldRow>) =>
    setForm((current) => ({ ...current, rows: current.rows.map((row) => (row.id === id ? { ...row, ...change } : row)) }));

  const onTagKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    update({ tags: addTag(form.tags, tagInput) });
    setTagInput("");
  };

  function save(event: FormEvent) {
    event.preventDefault();
    press(async () => {
      setError(null);
      setSaving(true);
      const tags = addTag(form.tags, tagInput);
      if (tags !== form.tags) {
        update({ tags });
        setTagInput("");
      }
      try {
        const plan = planSecretSave(form, mode, aggregate, tagInput);
        if (!plan.ok) throw new Error(plan.error);
        if (plan.kind === "create") {
          await props.onCreate(plan.secret);
        } else {
          for (const step of plan.steps) {
            if (step.kind === "metadata") await props.onUpdateMetadata(step.metadata);
            else if (step.kind === "set") await props.onSetField(step.field);
            else await props.onRemoveField(step.key);
          }
        }
        props.onSaved();
      } catch (failure) {
        setError(errorText(failure, "The secret could not be saved."));
      } finally {
        setSaving(false);
      }
    });
  }

  const title = mode === "create" ? "New secret" : `Edit ${existing?.secretName || "secret"}`;
  return (
    <Modal
      open
      size="lg"
      title={title}
      onClose={onClose}
      footer={
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" form={FORM_ID} loading={saving} disabled={saving || !form.secretName || waitingForSecret}>
            {mode === "create" ? "Create" : "Save"}
          </Button>
        </div>
      }
    >
      <form id={FORM_ID} className="flex flex-col gap-4" onSubmit={save} noValidate>
        {error && (
          <ErrorMessage variant="box">
            <span className="flex items-start gap-2">
              <span className="flex-1">{error}</span>
              <button type="button" aria-label="Dismiss error" onClick={() => setError(null)}>
                <X size={14} aria-hidden="true" />
              </button>
            </span>
          </ErrorMessage>
        )}
        {/* Until the stored secret is in, typing would be lost when it fills the form. */}
        <fieldset disabled={waitingForSecret} className="m-0 flex min-w-0 flex-col gap-4 border-0 p-0">
          <Input ref={nameRef} autoFocus label="Name" placeholder="github-prod" value={form.secretName} onChange={(e) => update({ secretName: e.target.value })} />
          <Input label="Description" placeholder="Optional" value={form.description} onChange={(e) => update({ description: e.target.value })} />
          <label className="flex flex-col gap-1.5 text-sm text-text-secondary">
            Category
            <select
              className="rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 text-sm text-text-primary focus:border-accent focus:outline-none"
              value={form.category}
              onChange={(e) => update({ category: e.target.value })}
            >
              {SECRET_CATEGORIES.map((category) => (
                <option key={category} value={category}>
                  {category}
                </option>
              ))}
            </select>
          </label>
          <div className="flex flex-col gap-1.5">
            <span className="text-sm text-text-secondary">Tags</span>
            <div className="flex flex-wrap items-center gap-1.5">
              {form.tags.map((tag) => (
                <span key={tag} className="inline-flex items-center gap-1 rounded-md bg-[var(--theme-glass-bg)] px-1.5 py-0.5 text-xs text-text-secondary">
                  #{tag}
                  <button type="button" aria-label={`Remove tag ${tag}`} onClick={() => update({ tags: form.tags.filter((t) => t !== tag) })}>
                    ×
                  </button>
                </span>
              ))}
              <input
                className="min-w-24 flex-1 rounded-md border border-border bg-transparent px-2 py-1 text-xs text-text-primary placeholder:text-text-muted focus:border-accent focus:outline-none"
                aria-label="Add tag"
                placeholder="+ tag"
                value={tagInput}
                onChange={(e) => setTagInput(e.target.value)}
                onKeyDown={onTagKey}
              />
            </div>
          </div>
          <section className="flex flex-col gap-2" aria-labelledby="secret-fields-heading">
            <div className="flex items-center justify-between">
              <h3 id="secret-fields-heading" className="text-sm font-semibold text-text-primary">
                Fields
              </h3>
              <button type="button" className="text-xs text-text-primary underline underline-offset-2 hover:text-accent" onClick={() => update({ rows: [...form.rows, blankRow(nextId())] })}>
                + Add field
              </button>
            </div>
            {waitingForSecret && aggregateError && !aggregateLoading ? (
              <ErrorMessage>Error: {aggregateError.message}</ErrorMessage>
            ) : waitingForSecret ? (
              <p role="status" className="text-sm text-text-secondary">
                Loading fields…
              </p>
            ) : (
              form.rows.map((row) => (
                <SecretField
                  key={row.id}
                  field={row}
                  isExisting={mode === "edit" && isStoredEncrypted(aggregate, row.key)}
                  onChange={(change) => updateRow(row.id, change)}
                  onRemove={() => update({ rows: form.rows.filter((r) => r.id !== row.id) })}
                />
              ))
            )}
            <p className="text-xs text-text-secondary">
              Plaintext fields are visible to anyone with read access. Encrypted fields can only be read by an agent. To change an existing
              encrypted field, type a new value — leaving the placeholder keeps the current envelope intact.
            </p>
          </section>
        </fieldset>
        {mode === "edit" && historySlot}
      </form>
    </Modal>
  );
}
