import { describe, expect, it, vi } from "vitest";
import type { UseQueryResult } from "@tanstack/react-query";
import { act, waitFor } from "@testing-library/react";
import { TIMED_OUT } from "../client";
import { expectMutation, fakeApi, featureHarness, okResult, type MutationCase } from "../testing/featureHooks";
import { secretsKeys } from "./keys";
import {
  useCreateSecret,
  useRemoveSecretField,
  useSecret,
  useSecretHistory,
  useSecrets,
  useSetSecretField,
  useUpdateSecretMetadata,
} from "./secretHooks";

type QueryHook = () => UseQueryResult<unknown>;
const scope = "agent";
const id = "agt_1";
const list = secretsKeys.list(scope, id);
const aggregate = secretsKeys.aggregate(scope, id, "sec_1");
const history = secretsKeys.history(scope, id, "sec_1");

describe("secret mutations", () => {
  it.each([
    {
      name: "create",
      hook: () => useCreateSecret(scope, id),
      variables: { secretName: "db", category: "database", fields: [] },
      method: ["secrets", "createSecret"],
      args: [{ scope, scopeId: id, secretName: "db", category: "database", fields: [] }],
      keys: [list],
    },
    {
      name: "metadata",
      hook: () => useUpdateSecretMetadata(scope, id),
      variables: { secretId: "sec_1", tags: ["prod"] },
      method: ["secrets", "updateSecretMetadata"],
      args: [{ scope, scopeId: id, secretId: "sec_1", tags: ["prod"] }],
      keys: [list, aggregate],
    },
    {
      name: "set field",
      hook: () => useSetSecretField(scope, id),
      variables: { secretId: "sec_1", key: "token", sensitivity: "encrypted", value: "x" },
      method: ["secrets", "setField"],
      args: [{ scope, scopeId: id, secretId: "sec_1", key: "token", sensitivity: "encrypted", value: "x" }],
      keys: [list, aggregate, history],
    },
    {
      name: "remove field",
      hook: () => useRemoveSecretField(scope, id),
      variables: { secretId: "sec_1", fieldKey: "token" },
      method: ["secrets", "removeField"],
      args: [{ scope, scopeId: id, secretId: "sec_1", fieldKey: "token" }],
      keys: [list, aggregate, history],
    },
  ] as MutationCase[])("$name sends its request, starts invalidating its keys without waiting, then calls the handler", expectMutation);
});

describe("a secret create the app gave up on", () => {
  it.each([
    ["timed out: the platform may still make it, so the list is read again", TIMED_OUT, [list]],
    ["was refused: nothing changed", "A secret of that name exists", []],
  ])("%s", async (_, error, reread) => {
    const createSecret = vi.fn(async () => ({ ok: false as const, error }));
    const { client, render } = featureHarness(fakeApi({ secrets: { createSecret } }));
    const invalidate = vi.spyOn(client, "invalidateQueries").mockResolvedValue();
    const { result } = render(() => useCreateSecret(scope, id));
    await act(async () => {
      await expect(result.current.mutateAsync({ secretName: "db", category: "database", fields: [] })).rejects.toThrow(error);
    });
    expect(invalidate.mock.calls.map(([filters]) => filters?.queryKey)).toEqual(reread);
  });
});

describe("secret queries", () => {
  const api = () =>
    fakeApi({
      secrets: {
        listSecrets: vi.fn(async () => okResult({ secrets: [{ secretId: "sec_1", secretName: "db", category: "database", fieldKeys: [], tags: [] }] })),
        getSecret: vi.fn(async () => okResult({ secretId: "sec_1", secretName: "db", category: "database", tags: [], fields: [] })),
        getHistory: vi.fn(async () => okResult({ entries: [{ changelogVersion: 1, timestamp: "2026-06-01T00:00:00Z", action: "created", changedBy: { kind: "user", id: "user_a" } }] })),
      },
    });

  it.each<{ name: string; hook: QueryHook }>([
    { name: "list without a scope id", hook: () => useSecrets(scope, undefined) },
    { name: "secret without an id", hook: () => useSecret(scope, id) },
    { name: "secret when turned off", hook: () => useSecret(scope, id, "sec_1", false) },
    { name: "history without a scope id", hook: () => useSecretHistory(scope, undefined, "sec_1") },
    { name: "history when turned off", hook: () => useSecretHistory(scope, id, "sec_1", false, 20) },
  ])("the $name waits", ({ hook }) => {
    const { render } = featureHarness(api());
    expect(render(hook).result.current.fetchStatus).toBe("idle");
  });

  it("a filtered list sits under the scope's list key, so a change refreshes it", async () => {
    const fake = api();
    const { client, render } = featureHarness(fake);
    const { result } = render(() => ({
      list: useSecrets(scope, id, { category: "database" }),
      history: useSecretHistory(scope, id, "sec_1", true, 20),
    }));
    await waitFor(() => expect(result.current.list.data).toEqual([{ secretId: "sec_1", secretName: "db", category: "database", fieldKeys: [], tags: [] }]));
    await waitFor(() => expect(result.current.history.data).toEqual([{ changelogVersion: 1, timestamp: "2026-06-01T00:00:00Z", action: "created", changedBy: { kind: "user", id: "user_a" } }]));
    expect(fake.secrets.listSecrets).toHaveBeenCalledWith({ scope, scopeId: id, filter: { category: "database" } });
    expect(fake.secrets.getHistory).toHaveBeenCalledWith({ scope, scopeId: id, secretId: "sec_1", limit: 20 });
    expect(client.getQueryCache().findAll({ queryKey: list }).map((q) => q.queryKey)).toEqual([[...list, { category: "database" }]]);
  });
});
