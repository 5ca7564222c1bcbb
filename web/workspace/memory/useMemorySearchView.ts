import { useRef } from "react";
import { useMemorySearch } from "../../api";
import type { MemorySearchResult } from "../../api/groups";

/**
 * The search query of an agent's memory, shaped for `MemorySearch`: while a
 * new search loads, the agent's previous results stay on screen.
 */
export function useMemorySearchView(agentId: string | undefined, query: string) {
  const search = useMemorySearch(agentId, query);
  const held = useRef<{ agentId: string | undefined; results: MemorySearchResult } | null>(null);
  if (search.data) held.current = { agentId, results: search.data };
  const earlier = held.current && held.current.agentId === agentId ? held.current.results : undefined;
  return {
    results: search.data ?? earlier,
    isLoading: search.isFetching && !search.isError,
    error: search.error,
  };
}
