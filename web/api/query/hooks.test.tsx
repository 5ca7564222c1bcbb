import { describe, expect, it, vi } from "vitest";
import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { z } from "zod";
import type { ApiResult } from "../result";
import { defineListAnswer, defineRecordAnswer } from "./answers";
import { useApiMutation, useApiQuery } from "./hooks";
import { createQueryClient, CACHE_TIME_MS, STALE_TIME_MS } from "./queryClient";
import { deferred } from "../testing/deferred";

function setup() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  return { client, wrapper };
}

describe("queryClient defaults", () => {
  it("keeps data a minute fresh and a day in memory, refetches on focus, retries once", () => {
    const defaults = createQueryClient().getDefaultOptions().queries;
    expect(defaults).toMatchObject({ staleTime: STALE_TIME_MS, gcTime: CACHE_TIME_MS, refetchOnWindowFocus: true, retry: 1 });
    expect([STALE_TIME_MS, CACHE_TIME_MS]).toEqual([60_000, 86_400_000]);
  });
});

const numbers = defineListAnswer("test.numbers", z.number(), "items", "numbers");
const named = defineRecordAnswer("test.named", z.object({ name: z.string() }), "a named thing");

describe("useApiQuery", () => {
  it("gives the readable records of a success envelope and names its answer for the persisted copy", async () => {
    const { client, wrapper } = setup();
    const { result } = renderHook(
      () => useApiQuery({ queryKey: ["q", 1], queryFn: async () => ({ ok: true, data: { items: [1, "x", 2] } }) as const, answer: numbers }),
      { wrapper },
    );
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(result.current.data).toEqual([1, 2]);
    expect(client.getQueryCache().find({ queryKey: ["q", 1] })?.meta).toEqual({ answer: "test.numbers" });
  });

  it("fails the query with a clear message when a single record does not read", async () => {
    const { wrapper } = setup();
    const { result } = renderHook(
      () => useApiQuery({ queryKey: ["q", 3], queryFn: async () => ({ ok: true, data: { name: { first: "A" } } }) as const, answer: named }),
      { wrapper },
    );
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error?.message).toBe("The platform sent a named thing this app cannot read.");
  });

  it("turns a failure envelope into a failed query carrying message and status", async () => {
    const { wrapper } = setup();
    const queryFn = vi.fn(async (): Promise<ApiResult<number>> => ({ ok: false, error: "Forbidden", status: 403 }));
    const { result } = renderHook(() => useApiQuery({ queryKey: ["q", 2], queryFn, answer: named }), { wrapper });
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error?.message).toBe("Forbidden");
    expect(result.current.error?.status).toBe(403);
  });

  it("cancels a query nobody observes any more when its function reads the signal, and lets one that does not run on", async () => {
    const { client, wrapper } = setup();
    let signal: AbortSignal | undefined;
    const never = () => new Promise<ApiResult<number[]>>(() => {});
    const kept = vi.fn(never);
    const { unmount } = renderHook(
      () => [
        useApiQuery({ queryKey: ["q", "cancelled"], queryFn: (context) => ((signal = context.signal), never()), answer: numbers }),
        useApiQuery({ queryKey: ["q", "kept"], queryFn: kept, answer: numbers }),
      ],
      { wrapper },
    );
    await waitFor(() => expect([signal, kept.mock.calls.length]).toEqual([expect.any(AbortSignal), 1]));
    unmount();
    expect(signal?.aborted).toBe(true);
    expect(client.getQueryState(["q", "cancelled"])?.fetchStatus).toBe("idle");
    expect(client.getQueryState(["q", "kept"])?.fetchStatus).toBe("fetching");
  });
});

describe("useApiMutation", () => {
  function watchedQuery(client: QueryClient, key: unknown[], refetch: () => Promise<string>) {
    client.setQueryData(key, "old");
    return renderHook(() => useQuery({ queryKey: key, queryFn: refetch, staleTime: Infinity }), {
      wrapper: ({ children }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>,
    });
  }

  it("calls onSuccess at once when there is nothing to invalidate", async () => {
    const { wrapper } = setup();
    const onSuccess = vi.fn();
    const { result } = renderHook(
      () => useApiMutation({ mutationFn: async (n: number) => ({ ok: true, data: n * 2 }), invalidate: [], onSuccess }),
      { wrapper },
    );
    await act(() => result.current.mutateAsync(21));
    expect(onSuccess).toHaveBeenCalledTimes(1);
    expect(onSuccess.mock.calls[0].slice(0, 2)).toEqual([42, 21]);
  });

  it("calls onSuccess only after the invalidated queries have refetched", async () => {
    const { client, wrapper } = setup();
    const refetch = deferred<string>();
    watchedQuery(client, ["agents", "list", "o1"], () => refetch.promise);
    const onSuccess = vi.fn(() => client.getQueryData(["agents", "list", "o1"]));
    const { result } = renderHook(
      () =>
        useApiMutation({
          mutationFn: async () => ({ ok: true, data: "done" }),
          invalidate: [["agents"]],
          onSuccess,
        }),
      { wrapper },
    );
    act(() => result.current.mutate());
    await new Promise((r) => setTimeout(r, 20));
    expect(onSuccess).not.toHaveBeenCalled();
    refetch.resolve("new");
    await waitFor(() => expect(onSuccess).toHaveBeenCalledTimes(1));
    expect(onSuccess).toHaveReturnedWith("new");
  });

  it("invalidates by prefix, or only equal keys when exact", async () => {
    for (const [exact, expectedStale] of [
      [false, [true, true]],
      [true, [true, false]],
    ] as const) {
      const { client, wrapper } = setup();
      client.setQueryData(["billing"], 1);
      client.setQueryData(["billing", "balance", "balance", "o1"], 2);
      const { result } = renderHook(
        () =>
          useApiMutation({
            mutationFn: async () => ({ ok: true, data: null }),
            invalidate: [["billing"]],
            invalidateExact: exact,
          }),
        { wrapper },
      );
      await act(() => result.current.mutateAsync());
      const stale = [["billing"], ["billing", "balance", "balance", "o1"]].map(
        (key) => client.getQueryState(key)?.isInvalidated,
      );
      expect(stale).toEqual(expectedStale);
    }
  });

  it("rejects with the unwrapped error and invalidates nothing on failure", async () => {
    const { client, wrapper } = setup();
    client.setQueryData(["teams"], []);
    const onSuccess = vi.fn();
    const { result } = renderHook(
      () =>
        useApiMutation({
          mutationFn: async (): Promise<ApiResult<null>> => ({ ok: false, error: "Top-up failed", status: 402 }),
          invalidate: [["teams"]],
          onSuccess,
        }),
      { wrapper },
    );
    await act(() => expect(result.current.mutateAsync()).rejects.toMatchObject({ message: "Top-up failed", status: 402 }));
    expect(onSuccess).not.toHaveBeenCalled();
    expect(client.getQueryState(["teams"])?.isInvalidated).toBe(false);
  });
});
