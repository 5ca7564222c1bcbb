import type { BadgeVariant } from "../../ui";

export type DesiredStatus = "active" | "removed";

/** An installation as the agent's integration list reports it. */
export interface InstalledIntegration {
  integrationId: string;
  version?: string | null;
  desiredStatus: DesiredStatus | string;
  actualStatus?: string | null;
  errorMessage?: string | null;
  updatedAt?: string | null;
  config?: Record<string, unknown> | null;
}

export interface ConfigField {
  key: string;
  label?: string;
  type?: string;
  required?: boolean;
  description?: string;
  hidden?: boolean;
  default?: unknown;
  select_options?: { value: string; label: string }[];
  options?: string[];
}

export interface Pricing {
  type?: string;
  price?: number | string;
  currency?: string;
  interval?: string;
}

export interface CatalogueEntry {
  id: string;
  name: string;
  icon?: string | null;
  latest?: string;
  author?: string | { name?: string } | null;
  description?: string;
  pricing?: Pricing | null;
  config_schema?: ConfigField[];
  visibility?: string | null;
  supported_agents?: string[] | null;
}

export type DisplayState = "active" | "installing" | "error" | "removing" | "pending_agent" | "pending_removal";

export type FormValues = Record<string, string>;

export function integrationDisplayState(entry: Pick<InstalledIntegration, "desiredStatus" | "actualStatus">, agentOnline: boolean): DisplayState {
  const actual = entry.actualStatus;
  if (entry.desiredStatus === "removed") return actual === "active" || actual === "removing" ? "removing" : "pending_removal";
  if (actual === "active" || actual === "installing" || actual === "error" || actual === "removing") return actual;
  return agentOnline ? "installing" : "pending_agent";
}

const STATUS_INFO: Record<DisplayState, { variant: BadgeVariant; icon: string | null; label: string }> = {
  active: { variant: "success", icon: null, label: "Active" },
  installing: { variant: "warning", icon: "⏳", label: "Installing..." },
  error: { variant: "error", icon: "❌", label: "Error" },
  removing: { variant: "warning", icon: "⏳", label: "Removing..." },
  pending_agent: { variant: "info", icon: "🔄", label: "Pending" },
  pending_removal: { variant: "neutral", icon: "⏳", label: "Removing..." },
};

export function integrationStatusInfo(state: string): { variant: BadgeVariant; icon: string | null; label: string } {
  return Object.hasOwn(STATUS_INFO, state) ? STATUS_INFO[state as DisplayState] : { variant: "neutral", icon: "⚪", label: "Unknown" };
}

const SEMVER = /^(\d+)\.(\d+)\.(\d+)(?:-([0-9A-Za-z.-]+))?(?:\+[0-9A-Za-z.-]+)?$/;

/** Whether the candidate is a later release; unparsable or unordered versions are never newer. */
export function isNewerVersion(candidate: string | null | undefined, installed: string | null | undefined): boolean {
  const a = candidate ? SEMVER.exec(candidate) : null;
  const b = installed ? SEMVER.exec(installed) : null;
  if (!a || !b) return false;
  for (let i = 1; i <= 3; i++) {
    const diff = Number(a[i]) - Number(b[i]);
    if (diff !== 0) return diff > 0;
  }
  return a[4] === undefined && b[4] !== undefined;
}

const STALE_INSTALL_MS = 60_000;

export function isInstallStale(updatedAt: string | null | undefined, now = Date.now()): boolean {
  if (!updatedAt) return false;
  const at = Date.parse(updatedAt);
  return Number.isFinite(at) && now - at > STALE_INSTALL_MS;
}

/** The fields the form edits and the config carries: never OAuth ones, never hidden ones. */
function editableFields(fields: readonly ConfigField[]): ConfigField[] {
  return fields.filter((field) => field.type !== "oauth_connect" && !field.hidden);
}

function scalarText(value: unknown): string | null {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return null;
}

export function configToFormValues(fields: readonly ConfigField[], config?: Record<string, unknown> | null): FormValues {
  const values: FormValues = {};
  for (const field of editableFields(fields)) {
    const stored = config?.[field.key];
    if (field.type === "multi_select") values[field.key] = Array.isArray(stored) ? JSON.stringify(stored) : "[]";
    else values[field.key] = scalarText(stored) ?? scalarText(field.default) ?? "";
  }
  return values;
}

/** The option values held by a multi-select's text; nothing when it is not a JSON list. */
export function parseSelection(text: string | undefined): unknown[] {
  try {
    const parsed: unknown = JSON.parse(text || "[]");
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

export function formValuesToConfig(fields: readonly ConfigField[], values: FormValues): Record<string, unknown> {
  const config: Record<string, unknown> = {};
  for (const field of editableFields(fields)) {
    const text = values[field.key] ?? "";
    if (field.type === "multi_select") config[field.key] = parseSelection(text);
    else if (field.type === "boolean") config[field.key] = text === "true";
    else if (field.type === "number") {
      if (text !== "") config[field.key] = Number(text);
    } else config[field.key] = text;
  }
  return config;
}

export function toggleSelection(text: string | undefined, optionValue: string): string {
  const selected = parseSelection(text);
  return JSON.stringify(selected.includes(optionValue) ? selected.filter((v) => v !== optionValue) : [...selected, optionValue]);
}

/** The registry entries this agent may install. */
export function availableEntries(registry: readonly CatalogueEntry[], hiddenIds: readonly string[], runtime: string | null | undefined): CatalogueEntry[] {
  return registry.filter((entry) => {
    if (entry.visibility && entry.visibility !== "public") return false;
    if (hiddenIds.includes(entry.id)) return false;
    const supported = entry.supported_agents ?? [];
    return supported.length === 0 || (!!runtime && supported.includes(runtime));
  });
}

/** The installations listed as installed: wanted, or still running on the agent. */
export function installedEntries<T extends Pick<InstalledIntegration, "desiredStatus" | "actualStatus">>(installs: readonly T[]): T[] {
  return installs.filter((i) => i.desiredStatus === "active" || i.actualStatus === "active" || i.actualStatus === "removing");
}

export function authorText(author: CatalogueEntry["author"]): string {
  if (typeof author === "string" && author) return author;
  if (author && typeof author === "object" && typeof author.name === "string" && author.name) return author.name;
  return "Unknown";
}

const CURRENCY_SYMBOLS: Record<string, string> = { USD: "$", AUD: "A$" };

/** "Free", or the price with its currency and period. */
export function pricingText(pricing: Pricing | null | undefined): string {
  if (!pricing || pricing.type === "free") return "Free";
  const currency = pricing.currency || "USD";
  const symbol = CURRENCY_SYMBOLS[currency] ?? currency;
  return `${symbol}${pricing.price ?? ""}${pricing.interval === "year" ? "/yr" : "/mo"}`;
}
