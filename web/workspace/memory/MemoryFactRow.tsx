import type { MemorySearchResult } from "../../api/groups";
import { formatConfidence } from "./memoryFormat";

export type MemoryFact = MemorySearchResult["facts"][number];

export function MemoryFactRow({ fact, onNavigateToEntity }: { fact: MemoryFact; onNavigateToEntity: (subject: string) => void }) {
  return (
    <button
      type="button"
      className="flex w-full flex-wrap items-baseline gap-1.5 rounded-lg px-3 py-2 text-left text-sm hover:bg-[var(--theme-glass-bg)]"
      onClick={() => onNavigateToEntity(fact.subject)}
    >
      <span className="font-medium text-text-primary">{fact.subject}</span>
      <span className="text-text-secondary">{fact.predicate}</span>
      <span className="text-text-secondary">{fact.object}</span>
      <span className="text-xs text-text-secondary">({formatConfidence(fact.confidence)})</span>
    </button>
  );
}
