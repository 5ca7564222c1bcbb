// Connection records as the page uses them: checked field by field on the
// way in, so one odd record shows with blanks instead of breaking the list.
import { hasProviderSubscription, providerSubscriptionLabel } from "./providers";

export interface ConnectionRecord {
  connectionId: string;
  provider: string;
  status: string;
  scope: string;
  /** Absent for the scope's own connections; "" means inherited from the tenant root. */
  inheritedFrom?: string;
  inheritedFromDisplayPath?: string;
  userLabel?: string;
  displayName?: string;
  accountIdentifier?: string;
  connectedAt?: string;
  providerMetadata: Record<string, unknown>;
}

const text = (value: unknown): string | undefined => (typeof value === "string" ? value : undefined);
const nonEmpty = (value: unknown): string | undefined => text(value) || undefined;
const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** Null for a record without an id or provider, which nothing could act on. */
export function toConnectionRecord(raw: unknown): ConnectionRecord | null {
  if (!isObject(raw)) return null;
  const connectionId = nonEmpty(raw.connectionId);
  const provider = nonEmpty(raw.provider);
  if (!connectionId || !provider) return null;
  return {
    connectionId,
    provider,
    status: text(raw.status) ?? "",
    scope: text(raw.scope) ?? "",
    inheritedFrom: text(raw.inheritedFrom),
    inheritedFromDisplayPath: nonEmpty(raw.inheritedFromDisplayPath),
    userLabel: nonEmpty(raw.userLabel),
    displayName: nonEmpty(raw.displayName),
    accountIdentifier: nonEmpty(raw.accountIdentifier),
    connectedAt: nonEmpty(raw.connectedAt),
    providerMetadata: isObject(raw.providerMetadata) ? raw.providerMetadata : {},
  };
}

export function toConnectionRecords(raw: unknown): ConnectionRecord[] {
  if (!Array.isArray(raw)) return [];
  return raw.map(toConnectionRecord).filter((c): c is ConnectionRecord => c !== null);
}

/** A dialog about one connection; nothing shows without one. */
export interface ConnectionDialogProps {
  open: boolean;
  onClose: () => void;
  connection: ConnectionRecord | null;
}

export const isInherited = (c: ConnectionRecord) => c.inheritedFrom !== undefined;

/** What the user called it, else what the provider did. */
export function connectionTitle(c: ConnectionRecord): string {
  return c.userLabel ?? c.displayName ?? c.accountIdentifier ?? "";
}

export type OriginFilter = "all" | "own" | "inherited";

export interface ConnectionFilters {
  provider: string;
  status: string;
  origin: OriginFilter;
  search: string;
}

export const NO_FILTERS: ConnectionFilters = { provider: "", status: "", origin: "all", search: "" };

export function filterConnections(list: ConnectionRecord[], filters: ConnectionFilters): ConnectionRecord[] {
  const search = filters.search.trim().toLowerCase();
  return list.filter((c) => {
    if (filters.provider && c.provider !== filters.provider) return false;
    if (filters.status && c.status !== filters.status) return false;
    if (filters.origin === "own" && isInherited(c)) return false;
    if (filters.origin === "inherited" && !isInherited(c)) return false;
    if (search === "") return true;
    const haystack = [c.accountIdentifier ?? "", c.displayName ?? "", c.userLabel ?? ""].join(" ").toLowerCase();
    return haystack.includes(search);
  });
}

/** The providers present in the data, for the provider filter, by key. */
export function presentProviders(list: ConnectionRecord[]): string[] {
  return [...new Set(list.map((c) => c.provider))].sort();
}

export interface InheritedSection {
  source: string;
  connections: ConnectionRecord[];
}

/** Own connections, then one section per source scope in the order sources first occur. */
export function groupBySource(list: ConnectionRecord[]): { own: ConnectionRecord[]; inherited: InheritedSection[] } {
  const own: ConnectionRecord[] = [];
  const sections = new Map<string, ConnectionRecord[]>();
  for (const c of list) {
    if (c.inheritedFrom === undefined) own.push(c);
    else {
      const section = sections.get(c.inheritedFrom) ?? [];
      section.push(c);
      sections.set(c.inheritedFrom, section);
    }
  }
  return { own, inherited: [...sections].map(([source, connections]) => ({ source, connections })) };
}

export function disconnectConfirmation(c: ConnectionRecord): string {
  const label = connectionTitle(c);
  if (hasProviderSubscription(c.provider)) {
    return `Disconnect ${label}? This cancels the associated subscription (${providerSubscriptionLabel(c)}) and cannot be undone.`;
  }
  return `Disconnect ${label}? OAuth tokens will be revoked immediately.`;
}
