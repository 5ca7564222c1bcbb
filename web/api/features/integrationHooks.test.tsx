import { act } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { IntegrationInstall } from "../types";
import { fakeApi, ok, renderFeatureHook } from "../testing/featureHookHarness";
import { hasTransitioningInstall, useAgentIntegrations, useInstallIntegration } from "./integrationHooks";

type Status = [IntegrationInstall["desiredStatus"], IntegrationInstall["actualStatus"]];
const install = ([desiredStatus, actualStatus]: Status, integrationId = "github"): IntegrationInstall => ({
  integrationId,
  desiredStatus,
  actualStatus,
});

describe("hasTransitioningInstall", () => {
  it.each<[string, Status[], boolean]>([
    ["nothing installed", [], false],
    ["settled installs", [["active", "active"], ["active", "error"]], false],
    ["an install under way", [["active", "installing"]], true],
    ["an install not yet seen by the agent", [["active", "unknown"]], true],
    ["an install the agent has not started", [["active", "inactive"]], true],
    ["a removal still running", [["removed", "active"]], true],
    ["a removal being carried out", [["removed", "removing"]], true],
    ["a finished removal", [["removed", "inactive"]], false],
    ["one moving install among settled ones", [["active", "active"], ["removed", "inactive"], ["removed", "removing"]], true],
  ])("%s: %s", (_name, statuses, expected) => {
    expect(hasTransitioningInstall(statuses.map((s, i) => install(s, `i${i}`)))).toBe(expected);
  });
});

describe("useAgentIntegrations polling", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

  function setup(...listings: Status[][]) {
    const listIntegrations = vi.fn();
    for (const listing of listings) listIntegrations.mockResolvedValueOnce(ok({ integrations: listing.map((s) => install(s)) }));
    listIntegrations.mockResolvedValue(ok({ integrations: [install(["active", "active"])] }));
    const api = fakeApi({ integrations: { listIntegrations } });
    const rendered = renderFeatureHook(() => useAgentIntegrations("agt_1"), { api });
    return { ...rendered, listIntegrations };
  }

  it("refetches every ten seconds while an install moves, and stops once it settles", async () => {
    const { listIntegrations } = setup([["active", "installing"]], [["active", "installing"]]);
    await advance(0);
    expect(listIntegrations).toHaveBeenCalledTimes(1);
    await advance(9_999);
    expect(listIntegrations).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(listIntegrations).toHaveBeenCalledTimes(2);
    await advance(10_000);
    expect(listIntegrations).toHaveBeenCalledTimes(3);
    await advance(120_000);
    expect(listIntegrations).toHaveBeenCalledTimes(3);
  });

  it("never polls a list whose only install was removed and is inactive", async () => {
    const { listIntegrations } = setup([["removed", "inactive"]]);
    await advance(0);
    await advance(120_000);
    expect(listIntegrations).toHaveBeenCalledTimes(1);
  });
});

describe("integration list invalidation", () => {
  it("an install marks every listing of that agent stale, with or without inherited ones, and no other agent's", async () => {
    const listIntegrations = vi.fn(async (_agentId: string) => ok({ integrations: [] }));
    const installIntegration = vi.fn(async () => ok(install(["active", "installing"])));
    const api = fakeApi({ integrations: { listIntegrations, installIntegration } });
    const { result, client } = renderFeatureHook(
      () => ({
        own: useAgentIntegrations("agt_1"),
        inherited: useAgentIntegrations("agt_1", { includeInherited: true }),
        other: useAgentIntegrations("agt_2"),
        install: useInstallIntegration("agt_1"),
      }),
      { api, liveInvalidation: true },
    );
    await vi.waitFor(() => expect(listIntegrations).toHaveBeenCalledTimes(3));
    await act(() => result.current.install.mutateAsync({ integrationId: "github" }));
    await vi.waitFor(() => expect(listIntegrations).toHaveBeenCalledTimes(5));
    expect(listIntegrations.mock.calls.slice(3).map(([agentId]) => agentId)).toEqual(["agt_1", "agt_1"]);
    expect(client.getQueryState(["integrations", "list", "agent", "agt_2", { includeInherited: false }])?.isInvalidated).toBe(false);
  });
});
