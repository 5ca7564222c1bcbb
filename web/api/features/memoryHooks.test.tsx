import { describe, expect, it, vi } from "vitest";
import type { UseQueryResult } from "@tanstack/react-query";
import { waitFor } from "@testing-library/react";
import type { ApiResult } from "../result";
import { shouldPersistQuery } from "../query/persistence";
import { expectMutation, fakeApi, featureHarness, okResult, type MutationCase } from "../testing/featureHooks";
import { memoryKeys } from "./keys";
import { useDeleteMemory, useMemorySearch, useMemoryStats, useMemoryTimeline } from "./memoryHooks";

type QueryHook = () => UseQueryResult<unknown>;
const AGENT = "agt_1";
const unavailable = async (): Promise<ApiResult<never>> => ({ ok: false, error: "Memory service unavailable", status: 503 });

describe("memory queries", () => {
  it("gives the stats, the timeline's entries and the search results", async () => {
    const api = fakeApi({
      memory: {
        getStats: vi.fn(async () => okResult({ vectorCount: 4, tripleCount: 2 })),
        getTimeline: vi.fn(async () => okResult({ entries: [{ id: "mem_1", timestamp: 1, text: "Likes tea" }], total: 1 })),
        search: vi.fn(async () => okResult({ facts: [], memories: [{ id: "mem_1", timestamp: 1, text: "Likes tea" }] })),
      },
    });
    const { render } = featureHarness(api);
    const { result } = render(() => ({
      stats: useMemoryStats(AGENT),
      timeline: useMemoryTimeline(AGENT, { limit: 20 }),
      search: useMemorySearch(AGENT, "brief", { limit: 5 }),
    }));
    await waitFor(() => expect(result.current.search.isSuccess && result.current.timeline.isSuccess).toBe(true));
    await waitFor(() => expect(result.current.stats.data).toEqual({ vectorCount: 4, tripleCount: 2 }));
    expect(result.current.timeline.data).toEqual([{ id: "mem_1", timestamp: 1, text: "Likes tea" }]);
    expect(result.current.search.data).toEqual({ facts: [], memories: [{ id: "mem_1", timestamp: 1, text: "Likes tea" }] });
    expect(api.memory.getTimeline).toHaveBeenCalledWith(AGENT, { limit: 20 });
    expect(api.memory.search).toHaveBeenCalledWith(AGENT, "brief", { limit: 5 });
  });

  it.each<{ name: string; hook: QueryHook; method: string }>([
    { name: "stats", hook: () => useMemoryStats(AGENT), method: "getStats" },
    { name: "timeline", hook: () => useMemoryTimeline(AGENT), method: "getTimeline" },
    { name: "search", hook: () => useMemorySearch(AGENT, "brief"), method: "search" },
  ])("failed $name are a query error: retried, no data, never persisted", async ({ hook, method }) => {
    const request = vi.fn(unavailable);
    const { client, render } = featureHarness(fakeApi({ memory: { [method]: request } }), { retry: 1 });
    const { result } = render(hook);
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error?.message).toBe("Memory service unavailable");
    expect(result.current.data).toBeUndefined();
    expect(request).toHaveBeenCalledTimes(2);
    expect(client.getQueryCache().getAll().filter(shouldPersistQuery)).toEqual([]);
  });

  it.each<{ name: string; hook: QueryHook }>([
    { name: "search with an empty query", hook: () => useMemorySearch(AGENT, "") },
    { name: "search without an agent", hook: () => useMemorySearch(undefined, "brief") },
    { name: "stats without an agent", hook: () => useMemoryStats(undefined) },
    { name: "timeline without an agent", hook: () => useMemoryTimeline(undefined) },
  ])("the $name waits", ({ hook }) => {
    const { render } = featureHarness(fakeApi({ memory: {} }));
    expect(render(hook).result.current.fetchStatus).toBe("idle");
  });
});

describe("memory deletion", () => {
  it.each([
    {
      name: "deleting a memory",
      hook: () => useDeleteMemory(AGENT),
      variables: "mem_1",
      method: ["memory", "deleteMemory"],
      args: [AGENT, "mem_1"],
      keys: [memoryKeys.timeline(AGENT), memoryKeys.search(AGENT), memoryKeys.stats(AGENT), memoryKeys.knowledge(AGENT)],
    },
  ] as MutationCase[])("$name refreshes the agent's memory views without waiting, then calls the handler", expectMutation);
});
