import { waitFor } from "@testing-library/react";
import type { QueryKey, UseQueryResult } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import type { Connection } from "../types";
import { failed, fakeApi, ok, renderFeatureHook, type FakeGroups } from "../testing/featureHookHarness";
import { useAgents, useModelPolicy } from "./agentHooks";
import { manifestPointer, useConnectionManifestSpecs, useConnections } from "./connectionHooks";
import { useAgentFile, useAgentFiles, useAgentFileVersions } from "./fileHooks";
import { useAgentIntegrations, useIntegrationRegistry } from "./integrationHooks";

const weather: Connection = {
  connectionId: "con_weather1",
  provider: "custom",
  scope: "org",
  providerMetadata: {
    manifestRepo: "https://github.com/zelm-examples/weather-connect",
    manifestPath: "connect/weather/zelm-integration.yaml",
    manifestRef: "main",
    manifestCommit: "9c1d2e3f",
  },
};
const metadata = weather.providerMetadata!;

interface Row {
  name: string;
  hook: () => UseQueryResult<unknown>;
  group: keyof FakeGroups;
  endpoint: string;
  answer: unknown;
  request: unknown[];
  key: QueryKey;
  data: unknown;
}

// Records as the platform sends them; each list also carries one that does not read, which the hook drops.
const agent = { agentId: "agt_1", name: "Ada", status: "running" };
const file = { filePath: "notes/a.md", size: 3, modified: "2026-06-01T00:00:00Z" };
const version = { versionId: "v1", lastModified: "2026-06-01T00:00:00Z", size: 3, isLatest: true };

const rows: Row[] = [
  {
    name: "useAgents", hook: useAgents, group: "agents", endpoint: "getAgents",
    answer: { agents: [agent, { agentId: "agt_2" }] }, request: [], key: ["agents", "list", "org_1"], data: [agent],
  },
  {
    name: "useModelPolicy", hook: useModelPolicy, group: "agents", endpoint: "getModelPolicy",
    answer: { approvedModels: ["m1"] }, request: [], key: ["modelPolicy", "policy", "org_1"], data: { approvedModels: ["m1"] },
  },
  {
    name: "useAgentIntegrations with inherited installs", hook: () => useAgentIntegrations("agt_1", { includeInherited: true }),
    group: "integrations", endpoint: "listIntegrations", answer: { integrations: [] },
    request: ["agt_1", { includeInherited: true }], key: ["integrations", "list", "agent", "agt_1", { includeInherited: true }], data: [],
  },
  {
    name: "useAgentIntegrations with a truthy but not true option",
    hook: () => useAgentIntegrations("agt_1", { includeInherited: "yes" as unknown as boolean }),
    group: "integrations", endpoint: "listIntegrations", answer: { integrations: [] },
    request: ["agt_1", { includeInherited: false }], key: ["integrations", "list", "agent", "agt_1", { includeInherited: false }], data: [],
  },
  {
    name: "useIntegrationRegistry", hook: useIntegrationRegistry, group: "integrations", endpoint: "getRegistry",
    answer: { integrations: [{ id: "github", name: "GitHub" }, null] }, request: [], key: ["integrations", "registry", "registry"], data: [{ id: "github", name: "GitHub" }],
  },
  {
    name: "useConnections", hook: () => useConnections(), group: "connect", endpoint: "listConnections",
    answer: { connections: [weather] }, request: [undefined], key: ["connections", "list", "list", "org_1", {}], data: [weather],
  },
  {
    name: "useConnections with a filter", hook: () => useConnections({ scope: "team:t1", includeInherited: true }),
    group: "connect", endpoint: "listConnections", answer: { connections: [] }, request: [{ scope: "team:t1", includeInherited: true }],
    key: ["connections", "list", "list", "org_1", { scope: "team:t1", includeInherited: true }], data: [],
  },
  {
    name: "useConnectionManifestSpecs asks for the pinned commit", hook: () => useConnectionManifestSpecs(weather, true),
    group: "connect", endpoint: "previewCustomConnection", answer: { manifest: { name: "Weather API" } },
    request: [{ scope: "org", manifestRepo: metadata.manifestRepo, manifestPath: metadata.manifestPath, manifestRef: "9c1d2e3f" }],
    key: ["connections", "manifestSpecs", "manifest-specs", "org_1", "con_weather1", "9c1d2e3f"], data: { manifest: { name: "Weather API" } },
  },
  {
    name: "useAgentFiles keeps its options out of the key", hook: () => useAgentFiles("agt_1", { prefix: "notes/" }),
    group: "sync", endpoint: "listFiles", answer: { files: [file, { filePath: 7 }] }, request: ["agt_1", { prefix: "notes/" }],
    key: ["files", "list", "agt_1", {}], data: [file],
  },
  {
    name: "useAgentFile", hook: () => useAgentFile("agt_1", "notes/a.md"), group: "sync", endpoint: "getFile",
    answer: { filePath: "notes/a.md", content: "# A" }, request: ["agt_1", "notes/a.md"],
    key: ["files", "detail", "detail", "agt_1", "notes/a.md"], data: { filePath: "notes/a.md", content: "# A" },
  },
  {
    name: "useAgentFileVersions", hook: () => useAgentFileVersions("agt_1", "notes/a.md", true), group: "sync",
    endpoint: "getFileVersions", answer: { versions: [version] }, request: ["agt_1", "notes/a.md"],
    key: ["files", "versions", "versions", "agt_1", "notes/a.md"], data: [version],
  },
];

function setup(row: Pick<Row, "hook" | "group" | "endpoint">, answer: unknown) {
  const endpoint = vi.fn(async () => answer);
  const api = fakeApi({ [row.group]: { [row.endpoint]: endpoint } });
  return { ...renderFeatureHook(row.hook, { api }), endpoint };
}

describe("feature queries", () => {
  it.each(rows.map((row) => [row.name, row] as const))("%s: request, key and data", async (_name, row) => {
    const { result, endpoint, client } = setup(row, ok(row.answer));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(endpoint.mock.calls).toEqual([row.request]);
    expect(result.current.data).toEqual(row.data);
    expect(client.getQueryCache().getAll().map((q) => q.queryKey)).toEqual([row.key]);
  });

  it.each(rows.map((row) => [row.name, row] as const))("%s: a failure envelope is a query error", async (_name, row) => {
    const { result } = setup(row, failed("Service unavailable", 503));
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error).toMatchObject({ message: "Service unavailable", status: 503 });
  });

  const withoutPath: Connection = { ...weather, providerMetadata: { ...metadata, manifestPath: "" } };
  it.each<[string, () => UseQueryResult<unknown>, keyof FakeGroups, string]>([
    ["integrations without an agent", () => useAgentIntegrations(undefined), "integrations", "listIntegrations"],
    ["files without an agent", () => useAgentFiles(""), "sync", "listFiles"],
    ["a file without a path", () => useAgentFile("agt_1", undefined), "sync", "getFile"],
    ["versions not asked for", () => useAgentFileVersions("agt_1", "a.md", false), "sync", "getFileVersions"],
    ["versions without a path", () => useAgentFileVersions("agt_1", undefined, true), "sync", "getFileVersions"],
    ["specs not asked for", () => useConnectionManifestSpecs(weather, false), "connect", "previewCustomConnection"],
    ["specs of a provider's connection", () => useConnectionManifestSpecs({ ...weather, provider: "github" }, true), "connect", "previewCustomConnection"],
    ["specs without a manifest path", () => useConnectionManifestSpecs(withoutPath, true), "connect", "previewCustomConnection"],
    ["specs without a connection", () => useConnectionManifestSpecs(undefined, true), "connect", "previewCustomConnection"],
  ])("asks nothing for %s", async (_name, hook, group, endpoint) => {
    const t = setup({ hook, group, endpoint }, ok({}));
    await new Promise((r) => setTimeout(r, 20));
    expect(t.endpoint).not.toHaveBeenCalled();
    expect(t.result.current.fetchStatus).toBe("idle");
  });
});

describe("manifestPointer", () => {
  const custom = (providerMetadata: Record<string, unknown> | null, extra: Partial<Connection> = {}): Connection => ({
    connectionId: "con_1",
    provider: "custom",
    scope: "team:t1",
    providerMetadata,
    ...extra,
  });
  const full = { manifestRepo: "r", manifestPath: "p", manifestRef: "main", manifestCommit: "abc" };

  it.each<[string, Connection | undefined, { manifestRef: string; ready: boolean; scope?: string; manifestPath?: string }]>([
    ["the commit wins over the ref", custom(full), { manifestRef: "abc", ready: true, scope: "team:t1" }],
    ["an empty commit falls back to the ref", custom({ ...full, manifestCommit: "" }), { manifestRef: "main", ready: true }],
    ["a commit that is not text is ignored", custom({ ...full, manifestCommit: 42 }), { manifestRef: "main", ready: true }],
    ["neither commit nor ref", custom({ manifestRepo: "r", manifestPath: "p" }), { manifestRef: "", ready: false }],
    ["a path that is not text", custom({ ...full, manifestPath: ["p"] }), { manifestRef: "abc", ready: false, manifestPath: "" }],
    ["no metadata at all", custom(null), { manifestRef: "", ready: false }],
    ["no id", custom(full, { connectionId: "" }), { manifestRef: "abc", ready: false }],
    ["another provider", custom(full, { provider: "github" }), { manifestRef: "abc", ready: false }],
    ["no scope", custom(full, { scope: undefined }), { manifestRef: "abc", ready: true, scope: "" }],
    ["no connection", undefined, { manifestRef: "", ready: false, scope: "" }],
  ])("%s", (_name, connection, expected) => {
    expect(manifestPointer(connection)).toMatchObject(expected);
  });
});
