import { describe, expect, it, vi } from "vitest";
import { act, waitFor } from "@testing-library/react";
import type { ApiResult } from "../result";
import { expectMutation, fakeApi, featureHarness, okResult, ORG, type MutationCase } from "../testing/featureHooks";
import {
  useBalance,
  useCreateUsageLimit,
  useDeleteUsageLimit,
  useManagedAgentPreview,
  useSetAutoRecharge,
  useTopUp,
  useTransactions,
  useUpdateUsageLimit,
  useUsageLimits,
} from "./billingHooks";
import { useInsightsUsage } from "./insightsHooks";
import { billingKeys } from "./keys";

const done = () => vi.fn(async () => okResult({}));

describe("billing mutations", () => {
  const limit = { scopeType: "tenant", limitPerDayUsd: 50 };
  it.each([
    {
      name: "top-up",
      hook: useTopUp,
      variables: 25,
      method: ["balance", "topUp"],
      args: [25],
      keys: [billingKeys.balance(ORG), billingKeys.transactions(ORG), ["billing", "metrics", "metrics", ORG]],
    },
    {
      name: "auto-recharge",
      hook: useSetAutoRecharge,
      variables: { enabled: true, thresholdUsd: 10, amountUsd: 25 },
      method: ["balance", "setAutoRecharge"],
      args: [{ enabled: true, thresholdUsd: 10, amountUsd: 25 }],
      keys: [billingKeys.autoRecharge(ORG)],
    },
    {
      name: "create limit",
      hook: useCreateUsageLimit,
      variables: { limit },
      method: ["balance", "createUsageLimit"],
      args: [limit, {}],
      keys: [billingKeys.usageLimits(ORG)],
    },
    {
      name: "update limit",
      hook: useUpdateUsageLimit,
      variables: { limitId: "lim_1", updates: { limitPerDayUsd: 80 } },
      method: ["balance", "updateUsageLimit"],
      args: ["lim_1", { limitPerDayUsd: 80 }, {}],
      keys: [billingKeys.usageLimits(ORG)],
    },
    {
      name: "delete limit",
      hook: useDeleteUsageLimit,
      variables: "lim_1",
      method: ["balance", "deleteUsageLimit"],
      args: ["lim_1"],
      keys: [billingKeys.usageLimits(ORG)],
    },
  ] as MutationCase[])("$name sends its request, starts invalidating its keys without waiting, then calls the handler", expectMutation);

  it("a failed top-up rejects with the platform's message and invalidates nothing", async () => {
    const topUp = vi.fn(async (): Promise<ApiResult<unknown>> => ({ ok: false, error: "Add a payment method first", status: 402 }));
    const { client, render } = featureHarness(fakeApi({ balance: { topUp } }));
    const invalidate = vi.spyOn(client, "invalidateQueries");
    const { result } = render(() => useTopUp());
    await act(async () => {
      await expect(result.current.mutateAsync(20)).rejects.toThrow("Add a payment method first");
    });
    expect(invalidate).not.toHaveBeenCalled();
  });
});

describe("refetches after a change", () => {
  const txn = (transactionId: string) => ({ transactionId, createdAt: "2026-06-01T00:00:00Z", type: "topup", status: "done", amountUsd: 25 });

  it("a top-up refetches the balance and every transactions list, whatever its filter", async () => {
    const getTransactions = vi.fn(async (query: object) => okResult({ transactions: [txn(JSON.stringify(query))] }));
    const getBalance = vi.fn(async () => okResult({ balanceUsd: 42, lifetimeCreditedUsd: 50, lifetimeUsedUsd: 8, status: "active" }));
    const api = fakeApi({ balance: { getTransactions, getBalance, topUp: done() } });
    const { render } = featureHarness(api);
    const { result } = render(() => ({
      all: useTransactions({ limit: 200 }),
      agent: useTransactions({ agentId: "agt_1", limit: 5 }),
      balance: useBalance(),
      topUp: useTopUp(),
    }));
    await waitFor(() => expect(result.current.agent.isSuccess && result.current.all.isSuccess).toBe(true));
    expect(result.current.agent.data).toEqual([txn('{"agentId":"agt_1","limit":5}')]);

    await act(() => result.current.topUp.mutateAsync(25));
    await waitFor(() => expect(getTransactions).toHaveBeenCalledTimes(4));
    expect(getTransactions.mock.calls.map(([query]) => query)).toEqual(
      expect.arrayContaining([{ limit: 200 }, { agentId: "agt_1", limit: 5 }]),
    );
    expect(getBalance).toHaveBeenCalledTimes(2);
  });

  it("keeps no more transactions than the page asked for, in the cache or its persisted copy", async () => {
    const getTransactions = vi.fn(async () => okResult({ transactions: ["t1", "t2", "t3", "t4"].map(txn) }));
    const { client, render } = featureHarness(fakeApi({ balance: { getTransactions } }));
    const { result } = render(() => useTransactions({ limit: 2 }));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    const entry = client.getQueryCache().find({ queryKey: [...billingKeys.transactions(ORG), { limit: 2 }] })!;
    expect(entry.state.data).toEqual([txn("t1"), txn("t2")]);
    expect(result.current.data).toEqual([txn("t1"), txn("t2")]);
  });

  it("creating a limit refetches the limits of every scope", async () => {
    const listUsageLimits = vi.fn(async (scopeType?: string, scopeId?: string) => okResult([{ limitId: `${scopeType}:${scopeId}`, scopeType: scopeType ?? "" }]));
    const api = fakeApi({ balance: { listUsageLimits, createUsageLimit: done() } });
    const { render } = featureHarness(api);
    const { result } = render(() => ({
      tenant: useUsageLimits("tenant"),
      agent: useUsageLimits("agent", "agt_1"),
      create: useCreateUsageLimit(),
    }));
    await waitFor(() => expect(result.current.agent.data).toEqual([{ limitId: "agent:agt_1", scopeType: "agent" }]));
    await act(() => result.current.create.mutateAsync({ limit: { scopeType: "tenant", limitPerDayUsd: 5 } }));
    await waitFor(() => expect(listUsageLimits).toHaveBeenCalledTimes(4));
  });
});

describe("managed-agent price preview", () => {
  it.each([
    { options: undefined, runs: true },
    { options: {}, runs: true },
    { options: { enabled: true }, runs: true },
    { options: { enabled: false }, runs: false },
  ])("with options $options runs at mount: $runs", async ({ options, runs }) => {
    const previewManagedAgent = vi.fn(async () => okResult({ monthlyUsd: 59 }));
    const { render } = featureHarness(fakeApi({ billing: { previewManagedAgent } }));
    const { result } = render(() => useManagedAgentPreview("medium", options));
    if (runs) await waitFor(() => expect(result.current.data).toEqual({ monthlyUsd: 59 }));
    else expect(result.current.fetchStatus).toBe("idle");
    expect(previewManagedAgent).toHaveBeenCalledTimes(runs ? 1 : 0);
  });
});

describe("usage insights", () => {
  it("gives an empty list while loading, then the entries", async () => {
    const entries = [{ windowKey: "2026-06-01", product: "p", costUsd: 1 }];
    let answer!: (value: ApiResult<{ entries: typeof entries }>) => void;
    const getUsage = vi.fn(() => new Promise((resolve) => (answer = resolve)));
    const { render } = featureHarness(fakeApi({ insights: { getUsage } }));
    const { result } = render(() => useInsightsUsage({ window: "day", groupBy: "agent" }));
    expect(result.current).toEqual({ entries: [], loading: true, error: null, retry: expect.any(Function) });
    act(() => answer(okResult({ entries })));
    await waitFor(() => expect(result.current).toMatchObject({ entries, loading: false, error: null }));
    expect(getUsage).toHaveBeenCalledWith({ window: "day", groupBy: "agent" });
  });

  it("reports a failure as an error beside the empty list, not as no usage", async () => {
    const getUsage = vi.fn(async () => ({ ok: false as const, error: "Insights unavailable", status: 503 }));
    const { render } = featureHarness(fakeApi({ insights: { getUsage } }));
    const { result } = render(() => useInsightsUsage({}));
    await waitFor(() => expect(result.current.error?.message).toBe("Insights unavailable"));
    expect(result.current.entries).toEqual([]);
    expect(result.current.loading).toBe(false);
  });
});
