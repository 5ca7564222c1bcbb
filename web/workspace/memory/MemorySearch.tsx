import type { MemorySearchResult } from "../../api/groups";
import { Skeleton, ErrorMessage } from "../../ui";
import { MemoryFactRow } from "./MemoryFactRow";
import { MemoryItem } from "./MemoryItem";
import { factKey } from "./memoryFormat";

export interface MemorySearchProps {
  query: string;
  results?: MemorySearchResult | null;
  isLoading: boolean;
  onNavigateToEntity: (subject: string) => void;
  onDeleteMemory: (id: string) => void;
  deletePending: boolean;
  /** A failed search; results shown before it stay. */
  error?: { message: string } | null;
}

function SectionHeading({ title, count }: { title: string; count: number }) {
  return (
    <h4 className="flex items-center gap-2 text-xs font-semibold uppercase tracking-[var(--tracking-caps)] text-text-secondary">
      {title}
      <span className="rounded-full bg-[var(--theme-glass-bg)] px-1.5 text-[11px] font-medium">{count}</span>
    </h4>
  );
}

export function MemorySearch({ query, results, isLoading, onNavigateToEntity, onDeleteMemory, deletePending, error }: MemorySearchProps) {
  const facts = results?.facts ?? [];
  const memories = results?.memories ?? [];
  return (
    <div className="flex flex-col gap-4">
      <h3 className="text-sm font-semibold text-text-primary">Search: “{query}”</h3>
      {isLoading && (
        <div role="status" aria-label="Loading search results" className="flex flex-col gap-2">
          <Skeleton height="h-10" />
          <Skeleton height="h-10" />
        </div>
      )}
      {error && !isLoading && (
        <ErrorMessage>Error: {error.message}</ErrorMessage>
      )}
      {facts.length > 0 && (
        <section className="flex flex-col gap-1">
          <SectionHeading title="Facts" count={facts.length} />
          <ul>
            {facts.map((fact, i) => (
              <li key={factKey(fact, i)}>
                <MemoryFactRow fact={fact} onNavigateToEntity={onNavigateToEntity} />
              </li>
            ))}
          </ul>
        </section>
      )}
      {memories.length > 0 && (
        <section className="flex flex-col gap-1">
          <SectionHeading title="Memories" count={memories.length} />
          <ul>
            {memories.map((memory) => (
              <li key={memory.id}>
                <MemoryItem memory={memory} onDeleteMemory={onDeleteMemory} deletePending={deletePending} />
              </li>
            ))}
          </ul>
        </section>
      )}
      {results && !error && facts.length === 0 && memories.length === 0 && (
        <p className="text-sm text-text-secondary">
          <em>No results found for “{query}”</em>
        </p>
      )}
    </div>
  );
}
