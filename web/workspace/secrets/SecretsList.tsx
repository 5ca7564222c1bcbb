import { SECRET_CATEGORIES } from "../../api";
import type { SecretSummary } from "../../api/groups";
import { Button, Card, SkeletonCard, ErrorMessage } from "../../ui";
import { SecretCard } from "./SecretCard";
import { matchingSecrets, withFilterInput, type SecretListFilter } from "./secretFilter";

export interface SecretsListProps {
  scope: string;
  secrets: SecretSummary[];
  filter: SecretListFilter;
  onFilterChange: (filter: SecretListFilter) => void;
  isLoading: boolean;
  error?: { message: string } | null;
  onCreate: () => void;
  onEdit: (secret: SecretSummary) => void;
}

const INPUT = "rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-1.5 text-sm text-text-primary placeholder:text-text-muted focus:border-accent focus:outline-none";

export function SecretsList({ scope, secrets, filter, onFilterChange, isLoading, error, onCreate, onEdit }: SecretsListProps) {
  const change = (name: keyof SecretListFilter) => (event: { target: { value: string } }) =>
    onFilterChange(withFilterInput(filter, name, event.target.value));
  const shown = matchingSecrets(secrets, filter.nameSearch);
  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-start gap-4">
        <p className="flex-1 text-sm text-text-secondary">
          Secrets scoped to this {scope}. Encrypted fields are sealed server-side; you cannot view their values from this UI — to
          read one, fetch via an agent or rotate it.
        </p>
        <Button size="sm" onClick={onCreate}>
          + New secret
        </Button>
      </div>
      <div className="flex flex-wrap gap-2">
        <input className={INPUT} aria-label="Search by name" placeholder="Search by name…" value={filter.nameSearch ?? ""} onChange={change("nameSearch")} />
        <select className={INPUT} aria-label="Category" value={filter.category ?? ""} onChange={change("category")}>
          <option value="">All categories</option>
          {SECRET_CATEGORIES.map((category) => (
            <option key={category} value={category}>
              {category}
            </option>
          ))}
        </select>
        <input className={INPUT} aria-label="Tag" placeholder="Tag" value={filter.tag ?? ""} onChange={change("tag")} />
        <input className={INPUT} aria-label="Field key" placeholder="Field key" value={filter.fieldKey ?? ""} onChange={change("fieldKey")} />
      </div>
      {isLoading ? (
        <div role="status" aria-label="Loading secrets" className="flex flex-col gap-3">
          <SkeletonCard />
          <SkeletonCard />
        </div>
      ) : error ? (
        <ErrorMessage>Error: {error.message}</ErrorMessage>
      ) : shown.length === 0 ? (
        <Card className="text-sm text-text-secondary">No secrets here yet. Click "+ New secret" to add one.</Card>
      ) : (
        <ul className="flex flex-col gap-3">
          {shown.map((secret) => (
            <li key={secret.secretId}>
              <SecretCard secret={secret} onEdit={onEdit} />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
