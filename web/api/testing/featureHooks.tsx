import { QueryClient, type QueryKey, type UseMutationResult } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import { expect, vi } from "vitest";
import type { ApiGroups } from "../ApiGroups";
import type { ApiResult } from "../result";
import { featuresWrapper } from "./featureHookHarness";

export const ORG = "org_test";

export const okResult = <T,>(data: T): ApiResult<T> => ({ ok: true, data });

type Groups = { [G in keyof ApiGroups]?: Partial<Record<keyof ApiGroups[G], unknown>> };

/** An `ApiGroups` holding only the methods a test gives. */
export const fakeApi = (groups: Groups) => groups as unknown as ApiGroups;

/**
 * A real query client and the features context around a hook. Retries are
 * off unless asked for, so a failure shows at once.
 */
export function featureHarness(api: ApiGroups, options: { orgId?: string | null; retry?: number } = {}) {
  const client = new QueryClient({
    defaultOptions: { queries: { retry: options.retry ?? false, retryDelay: 0, gcTime: Infinity } },
  });
  const orgId = options.orgId === undefined ? ORG : options.orgId;
  const wrapper = featuresWrapper(client, api, orgId);
  const render = <T,>(hook: () => T) => renderHook(hook, { wrapper });
  return { client, wrapper, render };
}

type AnyMutation = UseMutationResult<unknown, Error, any, unknown>;

/**
 * Runs a mutation whose invalidations never settle and records, in order,
 * every key it invalidated and when the caller's handler ran: a handler that
 * runs at all proves the invalidations were not awaited.
 */
export async function invalidationsOf(api: ApiGroups, hook: () => AnyMutation, variables: unknown) {
  const { client, render } = featureHarness(api);
  const events: (QueryKey | "handler")[] = [];
  vi.spyOn(client, "invalidateQueries").mockImplementation((filters) => {
    events.push(filters?.queryKey ?? []);
    return new Promise<void>(() => {});
  });
  const { result } = render(hook);
  result.current.mutate(variables, { onSuccess: () => void events.push("handler") });
  await waitFor(() => expect(events).toContain("handler"));
  return events;
}

export interface MutationCase {
  name: string;
  hook: () => AnyMutation;
  variables: unknown;
  /** The endpoint method the mutation calls, as [group, method]. */
  method: [keyof ApiGroups, string];
  args: unknown[];
  keys: QueryKey[];
}

/** The mutation sends its one request, invalidates exactly its keys without waiting, then hands over. */
export async function expectMutation(row: MutationCase) {
  const request = vi.fn(async () => okResult({}));
  const [group, name] = row.method;
  const events = await invalidationsOf(fakeApi({ [group]: { [name]: request } }), row.hook, row.variables);
  expect(request).toHaveBeenCalledWith(...row.args);
  expect(events).toEqual([...row.keys, "handler"]);
}
