import { act, waitFor } from "@testing-library/react";
import type { QueryKey, UseMutationResult } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { failed, fakeApi, ok, renderFeatureHook, type FakeGroups } from "../testing/featureHookHarness";
import { useDeleteAgent, useGenerateAgentAvatar, useUpdateAgent } from "./agentHooks";
import {
  useCreateCustomConnection,
  useDeleteConnection,
  useEditConnectionCredentials,
  usePatchConnection,
  usePreviewCustomConnection,
  useRefreshCustomConnection,
} from "./connectionHooks";
import { useUpdateAgentFile } from "./fileHooks";
import { agentsKeys, billingKeys, connectionsKeys, filesKeys, integrationsKeys, platformKeys } from "./keys";
import {
  useInstallIntegration,
  useReinstallIntegration,
  useRemoveIntegration,
  useUpdateIntegration,
} from "./integrationHooks";

type AnyMutation = UseMutationResult<unknown, Error, never>;

interface Row {
  name: string;
  /** Builds the hook; `handler` is passed where the hook takes one. */
  hook: (handler: (...args: unknown[]) => void) => unknown;
  group: keyof FakeGroups;
  endpoint: string;
  answer: unknown;
  variables: unknown;
  request: unknown[];
  /** What the mutation gives its caller. */
  data: unknown;
  keys: readonly QueryKey[];
  /** The hook-level handler's arguments, for hooks that take one. */
  handlerArgs?: unknown[];
}

const agent = { agentId: "agt_1", name: "Atlas", status: "running" };
const connection = { connectionId: "con_1", provider: "custom", scope: "org" };
const pointer = { scope: "org", manifestRepo: "https://github.com/a/b", manifestPath: "m.yaml", manifestRef: "main" };
const roster = [
  agentsKeys.list("org_1"),
  agentsKeys.listAll("org_1"),
  billingKeys.managedAgentEntitlement("org_1"),
  platformKeys.subscription("org_1"),
  billingKeys.transactions("org_1"),
  billingKeys.balance("org_1"),
];
const agentLists = roster.slice(0, 2);
const installs = [integrationsKeys.list("agt_1")];
const connectionLists = [connectionsKeys.list("org_1")];
const connectionChanged = [...connectionLists, connectionsKeys.detail("org_1", "con_1")];

const rows: Row[] = [
  {
    name: "useDeleteAgent", hook: (h) => useDeleteAgent({ onSuccess: h }), group: "agents", endpoint: "deleteAgent",
    answer: { deleted: true }, variables: "agt_1", request: ["agt_1"], data: { deleted: true }, keys: roster, handlerArgs: [],
  },
  {
    name: "useUpdateAgent", hook: (h) => useUpdateAgent("agt_1", { onSuccess: h }), group: "agents", endpoint: "updateAgent",
    answer: agent, variables: { name: "Atlas" }, request: ["agt_1", { name: "Atlas" }], data: agent, keys: agentLists, handlerArgs: [agent],
  },
  {
    name: "useGenerateAgentAvatar", hook: (h) => useGenerateAgentAvatar("agt_1", { onSuccess: h }), group: "agents",
    endpoint: "generateAgentAvatar", answer: agent, variables: "a fox", request: ["agt_1", "a fox"], data: agent, keys: agentLists,
    handlerArgs: [agent],
  },
  {
    name: "useInstallIntegration", hook: () => useInstallIntegration("agt_1"), group: "integrations", endpoint: "installIntegration",
    answer: { integrationId: "github" }, variables: { integrationId: "github", version: "2.3.0", config: { repo: "x" }, extra: 1 },
    request: ["agt_1", { integrationId: "github", version: "2.3.0", config: { repo: "x" } }], data: { integrationId: "github" }, keys: installs,
  },
  {
    name: "useUpdateIntegration", hook: () => useUpdateIntegration("agt_1"), group: "integrations", endpoint: "updateIntegration",
    answer: {}, variables: { integrationId: "github", config: { repo: "y" } }, request: ["agt_1", "github", { config: { repo: "y" } }],
    data: {}, keys: installs,
  },
  {
    name: "useRemoveIntegration", hook: () => useRemoveIntegration("agt_1"), group: "integrations", endpoint: "removeIntegration",
    answer: {}, variables: "github", request: ["agt_1", "github"], data: {}, keys: installs,
  },
  {
    name: "useReinstallIntegration", hook: () => useReinstallIntegration("agt_1"), group: "integrations",
    endpoint: "reinstallIntegration", answer: {}, variables: "github", request: ["agt_1", "github"], data: {}, keys: installs,
  },
  {
    name: "usePatchConnection", hook: () => usePatchConnection(), group: "connect", endpoint: "patchConnection",
    answer: { connection }, variables: { connectionId: "con_1", input: { userLabel: "Prod" } },
    request: ["con_1", { userLabel: "Prod" }], data: connection, keys: connectionChanged,
  },
  {
    name: "useDeleteConnection", hook: () => useDeleteConnection(), group: "connect", endpoint: "deleteConnection",
    answer: {}, variables: "con_1", request: ["con_1"], data: {}, keys: connectionLists,
  },
  {
    name: "usePreviewCustomConnection", hook: () => usePreviewCustomConnection(), group: "connect",
    endpoint: "previewCustomConnection", answer: { manifest: {} }, variables: pointer, request: [pointer], data: { manifest: {} }, keys: [],
  },
  {
    name: "useCreateCustomConnection", hook: () => useCreateCustomConnection(), group: "connect", endpoint: "createCustomConnection",
    answer: connection, variables: { ...pointer, customName: "W" }, request: [{ ...pointer, customName: "W" }], data: connection,
    keys: connectionLists,
  },
  {
    name: "useRefreshCustomConnection", hook: () => useRefreshCustomConnection(), group: "connect",
    endpoint: "refreshCustomConnection", answer: { connection }, variables: "con_1", request: ["con_1"], data: { connection },
    keys: connectionChanged,
  },
  {
    name: "useEditConnectionCredentials", hook: () => useEditConnectionCredentials(), group: "connect",
    endpoint: "editCustomConnectionCredentials", answer: { droppedKeys: [] },
    variables: { connectionId: "con_1", input: { credentials: { apiKey: "k" } } }, request: ["con_1", { credentials: { apiKey: "k" } }],
    data: { droppedKeys: [] }, keys: connectionChanged,
  },
  {
    name: "useUpdateAgentFile", hook: () => useUpdateAgentFile("agt_1"), group: "sync", endpoint: "updateFile",
    answer: {}, variables: { path: "notes/todo.md", content: "# Todo" }, request: ["agt_1", "notes/todo.md", "# Todo"], data: {},
    keys: [filesKeys.detail("agt_1", "notes/todo.md"), filesKeys.list("agt_1")],
  },
];

function setup(row: Row, answer: unknown) {
  const endpoint = vi.fn(async () => answer);
  const api = fakeApi({ [row.group]: { [row.endpoint]: endpoint } });
  const handler = vi.fn();
  const perCall = vi.fn();
  const rendered = renderFeatureHook(() => row.hook(handler) as AnyMutation, { api });
  const mutate = () => act(() => rendered.result.current.mutate(row.variables as never, { onSuccess: perCall }));
  return { ...rendered, endpoint, handler, perCall, mutate };
}

describe("feature mutations", () => {
  it.each(rows.map((row) => [row.name, row] as const))(
    "%s sends its request, starts exactly its invalidations and calls the handlers without waiting for them",
    async (_name, row) => {
      const { result, endpoint, handler, perCall, mutate, invalidated } = setup(row, ok(row.answer));
      mutate();
      await waitFor(() => expect(result.current.isSuccess).toBe(true));
      expect(endpoint.mock.calls).toEqual([row.request]);
      expect(result.current.data).toEqual(row.data);
      // The invalidations never settle in this harness: the handlers ran anyway.
      expect(invalidated()).toEqual(row.keys);
      expect(perCall).toHaveBeenCalledTimes(1);
      if (row.handlerArgs) expect(handler.mock.calls).toEqual([row.handlerArgs]);
    },
  );

  it.each(rows.map((row) => [row.name, row] as const))(
    "%s fails with the envelope's text and invalidates nothing",
    async (_name, row) => {
      const { result, handler, perCall, mutate, invalidated } = setup(row, failed("Forbidden", 403));
      mutate();
      await waitFor(() => expect(result.current.isError).toBe(true));
      expect(result.current.error).toMatchObject({ message: "Forbidden", status: 403 });
      expect(invalidated()).toEqual([]);
      expect(handler).not.toHaveBeenCalled();
      expect(perCall).not.toHaveBeenCalled();
    },
  );

  it("uses the personal workspace's keys when no organisation is active", async () => {
    const api = fakeApi({ connect: { deleteConnection: async () => ok({}) } });
    const { result, invalidated } = renderFeatureHook(() => useDeleteConnection(), { api, orgId: null });
    await act(() => result.current.mutateAsync("con_1"));
    expect(invalidated()).toEqual([connectionsKeys.list(null)]);
  });
});
