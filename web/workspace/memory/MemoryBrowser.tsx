import { useState } from "react";
import { Search } from "lucide-react";
import { useDeleteMemory, useMemoryStats, useMemoryTimeline } from "../../api";
import { MemoryPalace } from "./MemoryPalace";
import { MemorySearch } from "./MemorySearch";
import { useMemorySearchView } from "./useMemorySearchView";
import { ErrorMessage, useOnePress } from "../../ui";

export interface MemoryBrowserProps {
  agentId: string;
  /** False keeps the memory service's queries from starting (it would not know the agent). */
  enabled?: boolean;
}

/** An agent's memories: the palace of stats and timeline, or the results of the typed search. */
export function MemoryBrowser({ agentId, enabled = true }: MemoryBrowserProps) {
  const memoryAgent = enabled ? agentId : undefined;
  const [text, setText] = useState("");
  const query = text.trim();
  const stats = useMemoryStats(memoryAgent);
  const timeline = useMemoryTimeline(memoryAgent);
  const search = useMemorySearchView(memoryAgent, query);
  const remove = useDeleteMemory(agentId);
  const press = useOnePress();

  return (
    <div className="flex flex-col gap-4">
      <div className="relative">
        <Search size={16} aria-hidden="true" className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-text-muted" />
        <input
          type="search"
          aria-label="Search memories"
          placeholder="Search memories and facts…"
          value={text}
          onChange={(e) => setText(e.target.value)}
          className="w-full rounded-lg border border-border bg-[var(--theme-glass-bg)] py-2 pl-9 pr-3 text-sm text-text-primary placeholder:text-text-muted focus:border-accent focus:outline-none"
        />
      </div>
      {remove.error && (
        <ErrorMessage>
          {remove.error.message}
        </ErrorMessage>
      )}
      {query ? (
        <MemorySearch
          query={query}
          results={search.results}
          isLoading={search.isLoading}
          error={search.error}
          onNavigateToEntity={setText}
          onDeleteMemory={(memoryId) => press(() => remove.mutateAsync(memoryId))}
          deletePending={remove.isPending}
        />
      ) : timeline.isError ? (
        // A failing memory service is said so; an empty palace would read as no memories.
        <ErrorMessage variant="box" title="Couldn't load memories">
          {timeline.error.message}
        </ErrorMessage>
      ) : (
        <MemoryPalace stats={stats.data} entries={timeline.data ?? []} />
      )}
    </div>
  );
}
