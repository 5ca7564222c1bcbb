import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { act, waitFor } from "@testing-library/react";
import { createApiGroups } from "../ApiGroups";
import { ApiClient } from "../client";
import { featureHarness } from "../testing/featureHooks";
import { startStandIn, type StandInProcess } from "../testing/standInProcess";
import { useBalance, useManagedAgentEntitlement, usePaymentMethods, useTopUp, useTransactions, useUsageLimits } from "./billingHooks";
import { useInsightsUsage } from "./insightsHooks";
import { useKnowledgeDocContent, useKnowledgeDocs, useKnowledgeRevisions, useSaveKnowledgeDoc } from "./knowledgeDocHooks";
import { useMemorySearch, useMemoryStats } from "./memoryHooks";
import { useDeleteRoleAssignment, useRoleAssignments, useRoles } from "./roleHooks";
import { useSecretHistory, useSecrets } from "./secretHooks";
import { usePlatformSubscription } from "./subscriptionHooks";
import { planTierName } from "./planTiers";
import { summarizeUsage } from "./usageSummary";

// The hooks over the real client and the platform stand-in: what they read
// from each route is what the route sends, and presigned transfers pass the
// store's signature check.

const ATLAS = "agt_atlas7k2m";

describe("data hooks against the platform stand-in", () => {
  let platform: StandInProcess;
  let harness: ReturnType<typeof featureHarness>;

  beforeAll(async () => {
    platform = await startStandIn();
  });
  afterAll(() => platform?.stop());
  beforeEach(async () => {
    await platform.control("reset");
    const client = new ApiClient({ apiBaseUrl: platform.url, getToken: async () => "tok_test" });
    harness = featureHarness(createApiGroups(client), { orgId: null });
  });

  it("reads the money screens' data, and a top-up shows in the balance and the ledger", async () => {
    const { result } = harness.render(() => ({
      balance: useBalance(),
      ledger: useTransactions({ limit: 200 }),
      atlas: useTransactions({ agentId: ATLAS, limit: 200 }),
      limits: useUsageLimits("tenant"),
      cards: usePaymentMethods(),
      entitlement: useManagedAgentEntitlement(),
      plan: usePlatformSubscription(),
      usage: useInsightsUsage({ window: "day", groupBy: "product" }),
      topUp: useTopUp(),
    }));
    await waitFor(() => expect(result.current.usage.entries.length).toBeGreaterThan(0));
    await waitFor(() => expect(result.current.plan.isSuccess && result.current.entitlement.isSuccess).toBe(true));
    await waitFor(() => expect(result.current.limits.isSuccess && result.current.cards.isSuccess).toBe(true));
    await waitFor(() => expect(result.current.ledger.isSuccess && result.current.atlas.isSuccess).toBe(true));
    const now = result.current;
    expect(now.balance.data?.balanceUsd).toBe(42.16);
    // Read before the top-up: the query library re-renders only for what was
    // read, so a ledger first read after its refetch had landed would be
    // seen as it was before.
    expect(now.ledger.data?.[0].type).toBe("usage");
    expect(now.atlas.data?.every((t) => (t as { agentId?: string }).agentId === ATLAS)).toBe(true);
    expect(now.limits.data?.map((l) => l.scopeType)).toEqual(["tenant"]);
    expect(now.cards.data?.[0].last4).toBe("4242");
    expect(now.entitlement.data?.includedManagedAgents.small).toBe(1);
    expect(planTierName(now.plan.data?.tier)).toBe("Normal");
    expect(summarizeUsage(now.usage.entries).topProducts).toHaveLength(3);

    await act(() => result.current.topUp.mutateAsync(20));
    await waitFor(() => expect(result.current.balance.data?.balanceUsd).toBe(62.16));
    await waitFor(() => expect(result.current.ledger.data?.[0].type).toBe("top_up"));
  });

  it("saves a document through the object store and reads it back with its revision", async () => {
    const { result } = harness.render(() => ({
      save: useSaveKnowledgeDoc("team", "team_eng"),
      docs: useKnowledgeDocs("team", "team_eng"),
      text: useKnowledgeDocContent("team", "team_eng", "notes/standup.md"),
      revisions: useKnowledgeRevisions("team", "team_eng", "notes/standup.md"),
    }));
    await waitFor(() => expect(result.current.text.error?.message).toBe("File not found"));

    await act(() => result.current.save.mutateAsync({ fileName: "notes/standup.md", content: "# Stand-up\n\nDaily at 9.", message: "Start" }));
    await waitFor(() => expect(result.current.text.data).toBe("# Stand-up\n\nDaily at 9."));
    await waitFor(() => expect(result.current.revisions.data?.map((r) => r.message)).toEqual(["Start"]));
    await waitFor(() => expect(result.current.docs.data?.files.map((d) => d.filePath)).toContain("notes/standup.md"));
  });

  it("shows an agent's memory, and a memory service that fails as an error", async () => {
    const { result } = harness.render(() => ({
      atlas: useMemoryStats(ATLAS),
      ledger: useMemoryStats("agt_ledger9x"),
      search: useMemorySearch(ATLAS, "briefs"),
    }));
    await waitFor(() => expect(result.current.atlas.data).toEqual({ vectorCount: 4, tripleCount: 2 }));
    await waitFor(() => expect(result.current.search.data?.memories.map((m) => m.id)).toEqual(["mem_01"]));
    await waitFor(() => expect(result.current.ledger.error?.message).toBe("Agent memory not found"));
    expect(result.current.ledger.data).toBeUndefined();
  });

  it("lists secrets with their history and revokes a role assignment", async () => {
    const { result } = harness.render(() => ({
      secrets: useSecrets("agent", ATLAS),
      history: useSecretHistory("agent", ATLAS, "sec_github0001"),
      roles: useRoles({ scope: "agent", scopeId: ATLAS }),
      assignments: useRoleAssignments("agent", ATLAS),
      revoke: useDeleteRoleAssignment(),
    }));
    await waitFor(() => expect(result.current.secrets.data?.map((s) => s.secretName)).toEqual(["github-prod", "analytics-db"]));
    await waitFor(() => expect(result.current.history.data?.[0].action).toBe("field_set"));
    await waitFor(() => expect(result.current.roles.data?.length).toBeGreaterThan(0));
    await waitFor(() => expect(result.current.assignments.data).toHaveLength(3));

    const tom = result.current.assignments.data!.find((a) => a.subjectId === "user_tom")!;
    await act(() => result.current.revoke.mutateAsync(tom));
    await waitFor(() => expect(result.current.assignments.data).toHaveLength(2));
  });
});
