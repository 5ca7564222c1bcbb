// @vitest-environment node
import { describe, expect, it } from "vitest";
import { hashKey, partialMatchKey } from "@tanstack/react-query";
import {
  agentRecordKeys,
  agentsKeys,
  aiKeys,
  authKeys,
  billingKeys,
  connectionsKeys,
  filesKeys,
  insightsKeys,
  integrationsKeys,
  knowledgeKeys,
  memoryKeys,
  modelPolicyKeys,
  orgPermissionsKeys,
  platformKeys,
  projectsKeys,
  promotionsKeys,
  scopeDocumentKeys,
  secretsKeys,
  teamsKeys,
} from "./keys";

const o = "org_1";

describe("query-key factories", () => {
  it.each<[string, readonly unknown[], unknown[]]>([
    ["agents.list", agentsKeys.list(o), ["agents", "list", o]],
    ["agents.listAll", agentsKeys.listAll(o), ["agents", "listAll", "all", o]],
    ["modelPolicy.policy", modelPolicyKeys.policy(o), ["modelPolicy", "policy", o]],
    ["modelPolicy.affected", modelPolicyKeys.affected(o), ["modelPolicy", "affected", "affected", o]],
    ["billing.balance", billingKeys.balance(o), ["billing", "balance", "balance", o]],
    ["billing.usageAllocation", billingKeys.usageAllocation(o), ["billing", "usageAllocation", "usageAllocation", o]],
    ["billing.autoRecharge", billingKeys.autoRecharge(o), ["billing", "autoRecharge", "autoRecharge", o]],
    ["billing.subscriptions", billingKeys.subscriptions(o), ["billing", "subscriptions", "subscriptions", o]],
    ["billing.paymentMethods", billingKeys.paymentMethods(o), ["billing", "paymentMethods", "paymentMethods", o]],
    ["billing.plans", billingKeys.plans(o), ["billing", "plans", "plans", o]],
    ["billing.metrics", billingKeys.metrics(o, 30), ["billing", "metrics", "metrics", o, 30]],
    ["billing.transactions", billingKeys.transactions(o), ["billing", "transactions", "transactions", o]],
    ["billing.usageLimits", billingKeys.usageLimits(o), ["billing", "usageLimits", "usageLimits", o]],
    [
      "billing.managedAgentEntitlement",
      billingKeys.managedAgentEntitlement(o),
      ["billing", "managedAgentEntitlement", "managedAgentEntitlement", o],
    ],
    [
      "billing.managedAgentPreview",
      billingKeys.managedAgentPreview(o, "small"),
      ["billing", "managedAgentPreview", "managedAgentPreview", o, "small"],
    ],
    ["insights.usage", insightsKeys.usage(o), ["insights", "usage", "usage", o]],
    ["insights.agentUsage", insightsKeys.agentUsage(o), ["insights", "agentUsage", "agent-usage", o]],
    ["platform.subscription", platformKeys.subscription(o), ["platform", "subscription", "subscription", o]],
    ["connections.list", connectionsKeys.list(o), ["connections", "list", "list", o]],
    ["connections.detail", connectionsKeys.detail(o, "c1"), ["connections", "detail", "detail", o, "c1"]],
    [
      "connections.manifestSpecs",
      connectionsKeys.manifestSpecs(o, "c1", "main"),
      ["connections", "manifestSpecs", "manifest-specs", o, "c1", "main"],
    ],
    ["files.list", filesKeys.list("a1"), ["files", "list", "a1"]],
    ["files.detail", filesKeys.detail("a1", "x/y.md"), ["files", "detail", "detail", "a1", "x/y.md"]],
    ["files.versions", filesKeys.versions("a1", "x/y.md"), ["files", "versions", "versions", "a1", "x/y.md"]],
    ["secrets.list", secretsKeys.list("agent", "a1"), ["secrets", "list", "list", "agent", "a1"]],
    [
      "secrets.aggregate",
      secretsKeys.aggregate("agent", "a1", "s1"),
      ["secrets", "aggregate", "aggregate", "agent", "a1", "s1"],
    ],
    ["secrets.history", secretsKeys.history("agent", "a1", "s1"), ["secrets", "history", "history", "agent", "a1", "s1"]],
    ["knowledge.profile", knowledgeKeys.profile("org", "o1"), ["knowledge", "profile", "profile", "org", "o1"]],
    ["knowledge.docs", knowledgeKeys.docs("team", "t1"), ["knowledge", "docs", "docs", "team", "t1"]],
    ["knowledge.facts", knowledgeKeys.facts("project", "p1"), ["knowledge", "facts", "facts", "project", "p1"]],
    ["knowledge.search", knowledgeKeys.search("org", "o1", "q"), ["knowledge", "search", "search", "org", "o1", "q"]],
    [
      "knowledge.docContent",
      knowledgeKeys.docContent("org", "o1", "a.md"),
      ["knowledge", "docContent", "doc-content", "org", "o1", "a.md"],
    ],
    [
      "knowledge.revisions",
      knowledgeKeys.revisions("org", "o1", "a.md"),
      ["knowledge", "revisions", "revisions", "org", "o1", "a.md"],
    ],
    [
      "knowledge.revisionBody",
      knowledgeKeys.revisionBody("org", "o1", "a.md", "v2"),
      ["knowledge", "revisionBody", "revision-body", "org", "o1", "a.md", "v2"],
    ],
    ["memory.stats", memoryKeys.stats("a1"), ["memory", "stats", "a1"]],
    ["memory.knowledge", memoryKeys.knowledge("a1"), ["memory", "knowledge", "a1"]],
    ["memory.timeline", memoryKeys.timeline("a1"), ["memory", "timeline", "a1"]],
    ["memory.search", memoryKeys.search("a1"), ["memory", "search", "a1"]],
    ["memory.entity", memoryKeys.entity("a1"), ["memory", "entity", "a1"]],
    [
      "orgPermissions.assignments",
      orgPermissionsKeys.assignments("team", "t1"),
      ["orgPermissions", "assignments", "assignments", "team", "t1"],
    ],
    ["orgPermissions.roles", orgPermissionsKeys.roles("org", "o1"), ["orgPermissions", "roles", "roles", "org", "o1"]],
    ["integrations.list", integrationsKeys.list("a1"), ["integrations", "list", "agent", "a1"]],
    ["integrations.registry", integrationsKeys.registry(), ["integrations", "registry", "registry"]],
    // Shapes settled outside the factory table.
    ["agents.online", agentsKeys.online(o), ["agents", "online", o]],
    ["agents.roster", agentsKeys.roster(null), ["agents", "roster", null]],
    ["agents.detail", agentsKeys.detail("a1"), ["agents", "detail", "a1"]],
    ["agent page record", agentRecordKeys.record("a1"), ["agents", "a1"]],
    ["auth.onboardingStatus", authKeys.onboardingStatus(), ["auth", "onboardingStatus"]],
    ["auth.permissions", authKeys.permissions(null), ["auth", "me", "permissions", null]],
    ["promotions.referralStatus", promotionsKeys.referralStatus(), ["promotions", "referralStatus"]],
    ["ai.models", aiKeys.models(), ["ai", "models"]],
  ])("%s", (_name, key, expected) => {
    expect(key).toEqual(expected);
  });

  it("each factory's all key is its root alone", () => {
    const roots = [
      [agentsKeys, "agents"],
      [modelPolicyKeys, "modelPolicy"],
      [billingKeys, "billing"],
      [insightsKeys, "insights"],
      [platformKeys, "platform"],
      [connectionsKeys, "connections"],
      [filesKeys, "files"],
      [secretsKeys, "secrets"],
      [knowledgeKeys, "knowledge"],
      [memoryKeys, "memory"],
      [orgPermissionsKeys, "orgPermissions"],
      [integrationsKeys, "integrations"],
      [agentRecordKeys, "agents"],
      [authKeys, "auth"],
      [teamsKeys, "teams"],
      [projectsKeys, "projects"],
    ] as const;
    for (const [factory, root] of roots) expect(factory.all).toEqual([root]);
  });

  it("carries null for the personal workspace and separates organisations", () => {
    expect(billingKeys.balance(null)).toEqual(["billing", "balance", "balance", null]);
    expect(agentsKeys.list(null)).not.toEqual(agentsKeys.list("org_2"));
  });

  it("prefix keys reach the longer keys hooks build from them", () => {
    expect(partialMatchKey(agentsKeys.list(o), agentsKeys.all)).toBe(true);
    expect(partialMatchKey(agentsKeys.listAll(o), agentsKeys.all)).toBe(true);
    expect(partialMatchKey([...integrationsKeys.list("a1"), { inherit: true }], integrationsKeys.list("a1"))).toBe(true);
    expect(partialMatchKey(billingKeys.balance("org_2"), billingKeys.balance(o))).toBe(false);
  });

  it.each([
    ["a team's documents are its shared files too", "team", "t1", [knowledgeKeys.docs("team", "t1"), teamsKeys.files("t1")]],
    ["a project's documents are its shared files too", "project", "p1", [knowledgeKeys.docs("project", "p1"), projectsKeys.files("p1")]],
    ["the organisation's documents have no Files tab", "org", "o1", [knowledgeKeys.docs("org", "o1")]],
  ])("%s", (_name, scope, id, expected) => {
    expect(scopeDocumentKeys(scope, id)).toEqual(expected);
  });
});

/** Every key maker of every factory, with how many arguments it takes; a maker with optional arguments is listed once per count. */
type Maker = (...args: never[]) => readonly unknown[];
const makers: [factory: Record<string, unknown>, name: string, arities: number[]][] = [
  [agentsKeys, "list", [1]],
  [agentsKeys, "listAll", [1]],
  [agentsKeys, "online", [1]],
  [agentsKeys, "roster", [1]],
  [agentsKeys, "detail", [1]],
  [agentRecordKeys, "record", [1]],
  [authKeys, "onboardingStatus", [0]],
  [authKeys, "permissions", [1]],
  [promotionsKeys, "referralStatus", [0]],
  [aiKeys, "models", [0]],
  [teamsKeys, "list", [0, 1]],
  [teamsKeys, "detail", [1]],
  [teamsKeys, "members", [1]],
  [teamsKeys, "ancestors", [1]],
  [teamsKeys, "projects", [1]],
  [teamsKeys, "files", [1]],
  [projectsKeys, "list", [0, 1, 2]],
  [projectsKeys, "detail", [1]],
  [projectsKeys, "members", [1]],
  [projectsKeys, "teams", [1]],
  [projectsKeys, "goals", [1]],
  [projectsKeys, "ancestors", [1]],
  [projectsKeys, "files", [1]],
  [modelPolicyKeys, "policy", [1]],
  [modelPolicyKeys, "affected", [1]],
  ...(["balance", "usageAllocation", "autoRecharge", "subscriptions", "paymentMethods", "plans", "transactions", "usageLimits", "managedAgentEntitlement"] as const).map(
    (name) => [billingKeys, name, [1]] as [Record<string, unknown>, string, number[]],
  ),
  [billingKeys, "metrics", [2]],
  [billingKeys, "managedAgentPreview", [2]],
  [insightsKeys, "usage", [1]],
  [insightsKeys, "agentUsage", [1]],
  [platformKeys, "subscription", [1]],
  [connectionsKeys, "list", [1]],
  [connectionsKeys, "detail", [2]],
  [connectionsKeys, "manifestSpecs", [3]],
  [filesKeys, "list", [1]],
  [filesKeys, "detail", [2]],
  [filesKeys, "versions", [2]],
  [secretsKeys, "list", [2]],
  [secretsKeys, "aggregate", [3]],
  [secretsKeys, "history", [3]],
  [knowledgeKeys, "profile", [2]],
  [knowledgeKeys, "docs", [2]],
  [knowledgeKeys, "facts", [2]],
  [knowledgeKeys, "search", [3]],
  [knowledgeKeys, "docContent", [3]],
  [knowledgeKeys, "revisions", [3]],
  [knowledgeKeys, "revisionBody", [4]],
  ...(["stats", "knowledge", "timeline", "search", "entity"] as const).map((name) => [memoryKeys, name, [1]] as [Record<string, unknown>, string, number[]]),
  [orgPermissionsKeys, "assignments", [2]],
  [orgPermissionsKeys, "roles", [2]],
  [integrationsKeys, "list", [1]],
  [integrationsKeys, "registry", [0]],
];

/** Every list of `arity` values drawn from `pool`. */
function tuples(pool: readonly unknown[], arity: number): unknown[][] {
  if (arity === 0) return [[]];
  return tuples(pool, arity - 1).flatMap((rest) => pool.map((value) => [...rest, value]));
}

describe("keys of different kinds", () => {
  it("lists every key maker of every factory", () => {
    const factories = new Set(makers.map(([factory]) => factory));
    const listed = makers.map(([factory, name]) => [factory, name]);
    const present = [...factories].flatMap((factory) => Object.keys(factory).filter((name) => name !== "all").map((name) => [factory, name]));
    expect(present.length).toBe(listed.length);
    for (const [factory, name] of present) expect(listed).toContainEqual([factory, name]);
  });

  // Ids are data: each argument takes every word the keys of its domain are made of, so an id
  // that spells a list's name, a key's name or another record's part is tried in every place.
  it("never share a key, whatever the ids hold, and each sits under its domain's root", () => {
    const built = makers.map(([factory, name, arities]) => {
      const make = factory[name] as Maker;
      return { kind: `${(factory.all as string[])[0]}.${name}`, root: factory.all as readonly unknown[], make, arities };
    });
    const words = new Map<unknown, Set<unknown>>();
    for (const { root, make, arities } of built) {
      const pool = words.get(root[0]) ?? new Set<unknown>(["x", "", null]);
      for (const arity of arities) for (const part of make(...(Array(arity).fill("x") as never[]))) if (typeof part === "string") pool.add(part);
      words.set(root[0], pool);
    }

    const kindOf = new Map<string, string>();
    const shared: string[] = [];
    const outside: string[] = [];
    for (const { kind, root, make, arities } of built) {
      for (const arity of arities) {
        for (const args of tuples([...words.get(root[0])!], arity)) {
          const key = make(...(args as never[]));
          if (!partialMatchKey(key, root)) outside.push(hashKey(key));
          const hash = hashKey(key);
          const earlier = kindOf.get(hash);
          if (earlier !== undefined && earlier !== kind) shared.push(`${hash}: ${earlier} and ${kind}`);
          kindOf.set(hash, kind);
        }
      }
    }
    expect(shared).toEqual([]);
    expect(outside).toEqual([]);
  });
});
