import type { Secret, SecretField } from "../../api/groups";

export type Sensitivity = SecretField["sensitivity"];

export interface FieldRow {
  id: string;
  key: string;
  sensitivity: Sensitivity;
  format: string;
  value: string;
  /** Set once the user types into the value of an encrypted row. */
  rotate: boolean;
}

export interface SecretForm {
  secretName: string;
  description: string;
  category: string;
  tags: string[];
  rows: FieldRow[];
}

export interface FieldWrite {
  key: string;
  format: string;
  sensitivity: Sensitivity;
  value: string;
}

export interface MetadataWrite {
  secretName: string;
  description?: string;
  tags: string[];
  category: string;
}

export type SaveStep =
  | { kind: "metadata"; metadata: MetadataWrite }
  | { kind: "set"; field: FieldWrite }
  | { kind: "remove"; key: string };

export type SavePlan =
  | { ok: false; error: string }
  | { ok: true; kind: "create"; secret: MetadataWrite & { fields: FieldWrite[] } }
  | { ok: true; kind: "edit"; steps: SaveStep[] };

/** Hands out the row ids of one editor: row_1, row_2, … */
export function rowIds(): () => string {
  let next = 0;
  return () => `row_${++next}`;
}

export function blankRow(id: string, key = ""): FieldRow {
  return { id, key, sensitivity: "encrypted", format: "text", value: "", rotate: false };
}

export function initialForm(nextId: () => string): SecretForm {
  return { secretName: "", description: "", category: "other", tags: [], rows: [blankRow(nextId(), "value")] };
}

/** Encrypted values never come from the platform: their rows start empty. */
export function formFromSecret(secret: Secret, nextId: () => string): SecretForm {
  return {
    secretName: secret.secretName,
    description: secret.description ?? "",
    category: secret.category,
    tags: [...(secret.tags ?? [])],
    rows: secret.fields.map((field) => ({
      id: nextId(),
      key: field.key,
      sensitivity: field.sensitivity,
      format: field.format ?? "text",
      value: field.sensitivity === "plaintext" ? (field.value ?? "") : "",
      rotate: false,
    })),
  };
}

function storedField(stored: Secret | undefined, key: string): SecretField | undefined {
  return stored?.fields.find((field) => field.key === key);
}

/** Whether the platform holds a sealed value under the row's current key. */
export function isStoredEncrypted(stored: Secret | undefined, key: string): boolean {
  return storedField(stored, key)?.sensitivity === "encrypted";
}

/**
 * A row whose sealed value stays as it is and is not sent back. Only a field
 * already stored encrypted qualifies: a plaintext field switched to encrypted
 * must be written, or it would stay in the clear while shown as sealed. A
 * row holding a value (typed before it was switched back to encrypted) is
 * written too, never dropped.
 */
export function isKept(row: FieldRow, stored: Secret | undefined): boolean {
  return row.sensitivity === "encrypted" && !row.rotate && !row.value && isStoredEncrypted(stored, row.key);
}

export function addTag(tags: string[], text: string): string[] {
  const tag = text.trim();
  return tag && !tags.includes(tag) ? [...tags, tag] : tags;
}

function parsesAsJson(value: string): boolean {
  try {
    JSON.parse(value);
    return true;
  } catch {
    return false;
  }
}

function rowProblem(row: FieldRow, seen: Set<string>, stored: Secret | undefined): string | null {
  if (!row.key) return "Every field needs a key";
  if (seen.has(row.key)) return `Duplicate field key: ${row.key}`;
  if (row.sensitivity === "plaintext" && row.format === "json" && !parsesAsJson(row.value)) {
    return `Field ${row.key}: value is not valid JSON`;
  }
  if (row.sensitivity === "encrypted" && !row.value && !isKept(row, stored)) {
    return `Field ${row.key} is encrypted and has no value`;
  }
  // The sealed value cannot be read back, so an empty plaintext write would
  // silently replace it with nothing.
  if (row.sensitivity === "plaintext" && !row.value && isStoredEncrypted(stored, row.key)) {
    return `Field ${row.key} is stored encrypted; type the value it should hold as plaintext`;
  }
  return null;
}

function fieldWrite(row: FieldRow): FieldWrite {
  return { key: row.key, format: row.format, sensitivity: row.sensitivity, value: row.value };
}

/**
 * The calls that apply the form, or the first problem found before any call.
 * `stored` is the secret as the platform holds it now (edit mode only);
 * `pendingTag` is the tag input's text, saved even without its Enter.
 * New and changed fields are written before old keys are removed, so a
 * rename interrupted half-way leaves the old field in place.
 */
export function planSecretSave(form: SecretForm, mode: "create" | "edit", stored?: Secret, pendingTag = ""): SavePlan {
  const seen = new Set<string>();
  const editing = mode === "edit" ? stored : undefined;
  for (const row of form.rows) {
    const problem = rowProblem(row, seen, editing);
    if (problem) return { ok: false, error: problem };
    seen.add(row.key);
  }
  const metadata: MetadataWrite = {
    secretName: form.secretName,
    ...(form.description ? { description: form.description } : {}),
    tags: addTag(form.tags, pendingTag),
    category: form.category,
  };
  if (mode === "create") return { ok: true, kind: "create", secret: { ...metadata, fields: form.rows.map(fieldWrite) } };
  const sets: SaveStep[] = form.rows.filter((row) => !isKept(row, editing)).map((row) => ({ kind: "set", field: fieldWrite(row) }));
  const removes: SaveStep[] = (editing?.fields ?? [])
    .filter((field) => !seen.has(field.key))
    .map((field) => ({ kind: "remove", key: field.key }));
  return { ok: true, kind: "edit", steps: [{ kind: "metadata", metadata }, ...sets, ...removes] };
}

/** The value input's placeholder; a sealed value is hinted at only while it is really kept. */
export function valuePlaceholder(row: FieldRow, isExisting: boolean): string {
  if (row.sensitivity === "plaintext") return "value";
  return isExisting && !row.rotate ? "•••••••• (typing rotates)" : "value (will be encrypted)";
}
