import type { ChangeEvent } from "react";
import { Search } from "lucide-react";
import { presentProviders, type ConnectionFilters, type ConnectionRecord, type OriginFilter } from "./connection";
import { providerDisplayName } from "./providers";

const STATUSES: [string, string][] = [
  ["", "All statuses"],
  ["active", "Active"],
  ["expired", "Expired"],
  ["error", "Error"],
  ["revoked", "Revoked"],
];

const ORIGINS: [OriginFilter, string][] = [
  ["all", "Own + inherited"],
  ["own", "Own only"],
  ["inherited", "Inherited only"],
];

const control =
  "min-h-[40px] rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 text-sm text-text-primary focus:border-accent focus:outline-none";

export function ConnectionFilterBar({
  connections,
  filters,
  onChange,
}: {
  connections: ConnectionRecord[];
  filters: ConnectionFilters;
  onChange: (filters: ConnectionFilters) => void;
}) {
  const set =
    <K extends keyof ConnectionFilters>(key: K) =>
    (event: ChangeEvent<HTMLInputElement | HTMLSelectElement>) =>
      onChange({ ...filters, [key]: event.target.value as ConnectionFilters[K] });

  return (
    <div role="search" aria-label="Filter connections" className="flex flex-wrap items-center gap-3">
      <div className="relative min-w-[220px] flex-1">
        <Search size={16} aria-hidden="true" className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-text-muted" />
        <input
          type="search"
          aria-label="Search accounts"
          placeholder="Search accounts..."
          value={filters.search}
          onChange={set("search")}
          className={`${control} w-full pl-9`}
        />
      </div>
      <select aria-label="Provider" value={filters.provider} onChange={set("provider")} className={control}>
        <option value="">All providers</option>
        {presentProviders(connections).map((p) => (
          <option key={p} value={p}>
            {providerDisplayName(p)}
          </option>
        ))}
      </select>
      <select aria-label="Status" value={filters.status} onChange={set("status")} className={control}>
        {STATUSES.map(([value, label]) => (
          <option key={value} value={value}>
            {label}
          </option>
        ))}
      </select>
      <select aria-label="Origin" value={filters.origin} onChange={set("origin")} className={control}>
        {ORIGINS.map(([value, label]) => (
          <option key={value} value={value}>
            {label}
          </option>
        ))}
      </select>
    </div>
  );
}
