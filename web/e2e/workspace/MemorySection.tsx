import { useState } from "react";
import { useDeleteMemory, useMemoryStats, useMemoryTimeline } from "../../api";
import { MemoryPalace, MemorySearch, useMemorySearchView } from "../../workspace";

export function MemorySection({ agentId }: { agentId: string }) {
  const [text, setText] = useState("");
  const query = text.trim();
  const stats = useMemoryStats(agentId);
  const timeline = useMemoryTimeline(agentId);
  const search = useMemorySearchView(agentId, query);
  const remove = useDeleteMemory(agentId);
  return (
    <section className="flex flex-col gap-3" aria-labelledby="memory-heading">
      <h2 id="memory-heading" className="text-lg font-semibold">
        Memory
      </h2>
      <input
        type="search"
        aria-label="Search memory"
        placeholder="Search memory…"
        className="rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 text-sm text-text-primary placeholder:text-text-muted focus:border-accent focus:outline-none"
        value={text}
        onChange={(e) => setText(e.target.value)}
      />
      {remove.error && (
        <p role="alert" className="text-sm text-danger">
          {remove.error.message}
        </p>
      )}
      {query ? (
        <MemorySearch
          query={query}
          results={search.results}
          isLoading={search.isLoading}
          error={search.error}
          onNavigateToEntity={setText}
          onDeleteMemory={(id) => remove.mutate(id)}
          deletePending={remove.isPending}
        />
      ) : (
        <MemoryPalace stats={stats.data} entries={timeline.data ?? []} />
      )}
    </section>
  );
}
