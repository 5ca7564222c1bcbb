import type { MemorySearchOptions } from "../groups/memory";
import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import { useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { memoryKeys } from "./keys";

// A failed memory request is a failed query: it is retried like any other,
// never written to the persisted cache, and its error reaches the view. The
// stats of an agent whose memory service fails therefore have no data and an
// error, which the views show as statistics being absent.

const MEMORY_REFRESH_MS = 30_000;

export function useMemoryStats(agentId?: string) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: memoryKeys.stats(agentId ?? ""),
    queryFn: () => api.memory.getStats(agentId ?? ""),
    answer: answers.memoryStats,
    enabled: !!agentId,
    refetchInterval: MEMORY_REFRESH_MS,
  });
}

/** The paging params are not part of the key: one agent's timeline has one entry. */
export function useMemoryTimeline(agentId?: string, params?: { limit?: number; offset?: number }) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: [...memoryKeys.timeline(agentId ?? ""), {}],
    queryFn: () => api.memory.getTimeline(agentId ?? "", params),
    answer: answers.memoryTimeline,
    enabled: !!agentId,
    refetchInterval: MEMORY_REFRESH_MS,
  });
}

export function useMemorySearch(agentId: string | undefined, query: string, options?: MemorySearchOptions) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: [...memoryKeys.search(agentId ?? ""), query, options ?? {}],
    queryFn: () => api.memory.search(agentId ?? "", query, options),
    answer: answers.memorySearch,
    enabled: !!agentId && query !== "",
  });
}

export function useDeleteMemory(agentId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (memoryId: string) => api.memory.deleteMemory(agentId, memoryId), invalidates: () => [
      memoryKeys.timeline(agentId),
      memoryKeys.search(agentId),
      memoryKeys.stats(agentId),
      memoryKeys.knowledge(agentId),
    ] });
}
