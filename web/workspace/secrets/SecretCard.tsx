import type { SecretSummary } from "../../api/groups";
import { Card } from "../../ui";

export function SecretCard({ secret, onEdit }: { secret: SecretSummary; onEdit: (secret: SecretSummary) => void }) {
  return (
    <Card padding="p-4" className="flex flex-col gap-2">
      <div className="flex items-baseline gap-2">
        <h3 className="truncate text-sm font-semibold text-text-primary">{secret.secretName}</h3>
        <span className="text-xs text-text-secondary">{secret.category}</span>
        <span className="ml-auto font-mono text-xs text-text-secondary">{secret.secretId.slice(0, 8)}</span>
        <button type="button" className="text-xs text-text-primary underline underline-offset-2 hover:text-accent" onClick={() => onEdit(secret)}>
          Edit
        </button>
      </div>
      {secret.description && <p className="text-sm text-text-secondary">{secret.description}</p>}
      {(secret.fieldKeys.length > 0 || secret.tags.length > 0) && (
        <ul className="flex flex-wrap gap-1.5" aria-label="Fields and tags">
          {secret.fieldKeys.map((key, i) => (
            <li key={`field:${key}:${i}`} className="rounded-md border border-border px-1.5 py-0.5 font-mono text-xs text-text-secondary">
              {key}
            </li>
          ))}
          {secret.tags.map((tag, i) => (
            <li key={`tag:${tag}:${i}`} className="rounded-md bg-[var(--theme-glass-bg)] px-1.5 py-0.5 text-xs text-text-secondary">
              #{tag}
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}
