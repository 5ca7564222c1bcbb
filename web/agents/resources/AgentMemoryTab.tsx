import { useState } from "react";
import { Search } from "lucide-react";
import { useAgentIntegrations, useDeleteMemory, useMemoryStats, useMemoryTimeline } from "../../api";
import { Card } from "../../ui";
import { MemoryPalace, MemorySearch, useMemorySearchView } from "../../workspace";
import { isIntegrationActive } from "./rules";

/** The agent's memory, when the memory integration runs on it. */
export function AgentMemoryTab({ agentId }: { agentId: string }) {
  const integrations = useAgentIntegrations(agentId, { includeInherited: true });
  const active = isIntegrationActive(integrations.data, "memory");
  // Without the integration the memory service knows nothing of the agent,
  // so its queries are not even started.
  const memoryAgent = active ? agentId : undefined;
  const [text, setText] = useState("");
  const query = text.trim();
  const stats = useMemoryStats(memoryAgent);
  const timeline = useMemoryTimeline(memoryAgent);
  const search = useMemorySearchView(memoryAgent, query);
  const remove = useDeleteMemory(agentId);

  if (!active && integrations.isSuccess) {
    return (
      <Card className="flex flex-col gap-1 text-center">
        <p className="font-medium text-text-primary">Memory is not active for this agent.</p>
        <p className="text-sm text-text-secondary">Install the Memory integration to let this agent record and recall memories.</p>
      </Card>
    );
  }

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
          onDeleteMemory={(memoryId) => remove.mutate(memoryId)}
          deletePending={remove.isPending}
        />
      ) : (
        <MemoryPalace stats={stats.data} entries={timeline.data ?? []} />
      )}
    </div>
  );
}
