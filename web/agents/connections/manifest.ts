// Custom connections: the manifest pointer, the credential fields a manifest
// declares, and what the create and edit forms test and send.

export type CredentialType = "string" | "secret" | "url" | "number" | "boolean";
const CREDENTIAL_TYPES: readonly string[] = ["string", "secret", "url", "number", "boolean"];

export interface CredentialFieldSpec {
  key: string;
  type: CredentialType;
  label: string;
  description?: string;
  required: boolean;
  placeholder?: string;
  pattern?: string;
}

/** Unset keys are absent; an emptied number input holds NaN. */
export type CredentialValue = string | number | boolean;
export type CredentialValues = Record<string, CredentialValue | undefined>;

export interface ManifestPointer {
  manifestRepo: string;
  manifestPath: string;
  manifestRef: string;
}

export const EMPTY_POINTER: ManifestPointer = { manifestRepo: "", manifestPath: "", manifestRef: "main" };

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string | undefined => (typeof value === "string" ? value : undefined);

export function parseExpectedCredentials(manifest: unknown): CredentialFieldSpec[] {
  const list = isObject(manifest) ? manifest.expected_credentials : undefined;
  if (!Array.isArray(list)) return [];
  const fields: CredentialFieldSpec[] = [];
  for (const item of list) {
    if (!isObject(item)) continue;
    const key = text(item.key);
    const type = text(item.type);
    if (!key || !type || !CREDENTIAL_TYPES.includes(type)) continue;
    fields.push({
      key,
      type: type as CredentialType,
      label: text(item.label) ?? key,
      description: text(item.description),
      required: typeof item.required === "boolean" ? item.required : true,
      placeholder: text(item.placeholder),
      pattern: text(item.pattern),
    });
  }
  return fields;
}

/** The manifest's texts the dialogs show; anything but a text is ignored. */
export function manifestSummary(manifest: unknown): { name?: string; version?: string; description?: string } {
  const m = isObject(manifest) ? manifest : {};
  return { name: text(m.name), version: text(m.version), description: text(m.description) };
}

export interface ManifestPreview extends ManifestPointer {
  manifest: unknown;
  manifestSha: string;
  rawYaml: string;
}

export function toManifestPreview(raw: unknown): ManifestPreview | null {
  if (!isObject(raw)) return null;
  return {
    manifest: raw.manifest,
    manifestRepo: text(raw.manifestRepo) ?? "",
    manifestPath: text(raw.manifestPath) ?? "",
    manifestRef: text(raw.manifestRef) ?? "",
    manifestSha: text(raw.manifestSha) ?? "",
    rawYaml: text(raw.rawYaml) ?? "",
  };
}

export function normalisePointer(pointer: ManifestPointer): ManifestPointer {
  return {
    manifestRepo: pointer.manifestRepo.trim(),
    manifestPath: pointer.manifestPath.trim().replace(/^\/+/, ""),
    manifestRef: pointer.manifestRef.trim() || "main",
  };
}

/** The repository address comes from outside: only a web address becomes a link. */
export function isWebAddress(url: string): boolean {
  return /^https:\/\//i.test(url);
}

/** Where the resolved manifest can be read on GitHub. */
export function manifestBlobUrl(preview: ManifestPreview): string {
  return `${preview.manifestRepo.replace(/\.git$/, "")}/blob/${preview.manifestSha}/${preview.manifestPath}`;
}

/**
 * Manifest patterns come from outside; a longer one is treated as invalid so
 * a crafted expression cannot stall the page.
 */
export const MAX_PATTERN_LENGTH = 512;

/** The compiled pattern, or null when it is absent, too long or not a valid expression. */
export function compilePattern(pattern: string | undefined): RegExp | null {
  if (!pattern || pattern.length > MAX_PATTERN_LENGTH) return null;
  try {
    return new RegExp(pattern);
  } catch {
    return null;
  }
}

/** The input's whole-value constraint: only for patterns the dialog itself would test. */
export function inputPattern(pattern: string | undefined): string | undefined {
  if (!compilePattern(pattern)) return undefined;
  // The browser compiles the attribute with the "v" flag, which refuses some
  // expressions the plain one takes; those are left to the dialog's own test.
  try {
    new RegExp(`^(?:${pattern})$`, "v");
    return pattern;
  } catch {
    return undefined;
  }
}

const isUnset = (value: CredentialValue | undefined) =>
  value === undefined || (typeof value === "string" && value.trim() === "") || (typeof value === "number" && Number.isNaN(value));

function testField(field: CredentialFieldSpec, value: CredentialValue | undefined, required: boolean): string | null {
  const quoted = `"${field.label}"`;
  if (required && isUnset(value)) return `${quoted} is required.`;
  if (typeof value === "string" && value !== "") {
    const pattern = compilePattern(field.pattern);
    if (pattern && !pattern.test(value)) return `${quoted} does not match the required pattern.`;
  }
  if (typeof value === "number" && !Number.isNaN(value) && !Number.isFinite(value)) return `${quoted} must be a finite number.`;
  return null;
}

/** The first failing field's message for a new connection, or null. */
export function testNewCredentials(fields: CredentialFieldSpec[], values: CredentialValues): string | null {
  for (const field of fields) {
    const failure = testField(field, values[field.key], field.required);
    if (failure) return failure;
  }
  return null;
}

/**
 * The first failing field's message for an edit. A blank secret keeps the
 * stored one, so it is only tested when something was typed.
 */
export function testEditedCredentials(fields: CredentialFieldSpec[], values: CredentialValues): string | null {
  for (const field of fields) {
    const value = values[field.key];
    if (field.type === "secret") {
      if (typeof value === "string" && value.trim() !== "") {
        const failure = testField(field, value, false);
        if (failure) return failure;
      }
      continue;
    }
    const failure = testField(field, value, field.required);
    if (failure) return failure;
  }
  return null;
}

const isSent = (value: CredentialValue | undefined): value is CredentialValue =>
  value !== undefined && !(typeof value === "number" && Number.isNaN(value));

/** Every value that was set; unset values and emptied numbers stay out. */
export function newCredentialsPayload(fields: CredentialFieldSpec[], values: CredentialValues): Record<string, CredentialValue> {
  const out: Record<string, CredentialValue> = {};
  for (const field of fields) {
    const value = values[field.key];
    if (isSent(value)) out[field.key] = value;
  }
  return out;
}

/** Secrets only when something was typed (as typed); other fields when set. */
export function editedCredentialsPayload(fields: CredentialFieldSpec[], values: CredentialValues): Record<string, CredentialValue> {
  const out: Record<string, CredentialValue> = {};
  for (const field of fields) {
    const value = values[field.key];
    if (field.type === "secret") {
      if (typeof value === "string" && value.trim() !== "") out[field.key] = value;
    } else if (isSent(value)) out[field.key] = value;
  }
  return out;
}

/** Booleans start unticked; the others start unset. */
export function startingNewValues(fields: CredentialFieldSpec[]): CredentialValues {
  return Object.fromEntries(fields.filter((f) => f.type === "boolean").map((f) => [f.key, false]));
}

/** An edit form's value for a field the user has not touched; stored secrets are never shown. */
export function initialCredentialValue(field: CredentialFieldSpec, stored: Record<string, unknown>): CredentialValue | undefined {
  const value = stored[field.key];
  switch (field.type) {
    case "secret":
      return "";
    case "boolean":
      return typeof value === "boolean" ? value : undefined;
    case "number":
      return typeof value === "number" ? value : undefined;
    default:
      return typeof value === "string" ? value : "";
  }
}
