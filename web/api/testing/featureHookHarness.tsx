import { QueryClient, QueryClientProvider, type QueryKey } from "@tanstack/react-query";
import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { vi } from "vitest";
import type { ApiGroups } from "../ApiGroups";
import { ZelmFeaturesProvider } from "../features/FeaturesContext";

type Groups = Omit<ApiGroups, "client">;
/** Only the endpoints a test uses; a call to any other fails the test loudly. */
export type FakeGroups = { [G in keyof Groups]?: Partial<Record<keyof Groups[G], (...args: never[]) => unknown>> };

export function fakeApi(groups: FakeGroups): ApiGroups {
  return new Proxy({} as ApiGroups, {
    get: (_target, group: string) =>
      new Proxy((groups as Record<string, Record<string, unknown>>)[group] ?? {}, {
        get: (endpoints, name: string) => {
          if (name in endpoints) return endpoints[name];
          if (name === "then") return undefined;
          throw new Error(`unexpected call to api.${group}.${name}`);
        },
      }),
  });
}

export const ok = <T,>(data: T) => ({ ok: true as const, data });
export const failed = (error: string, status?: number) =>
  status === undefined ? { ok: false as const, error } : { ok: false as const, error, status };

interface RenderOptions {
  api: ApiGroups;
  orgId?: string | null;
  /** Let invalidations refetch, for tests that watch the cache rather than the calls. */
  liveInvalidation?: boolean;
}

/**
 * Renders a feature hook over a fake api and a real query client without
 * retries. `invalidated` lists the keys the hook invalidated; unless
 * `liveInvalidation` is set those invalidations never settle, so a hook that
 * waited for them would stall.
 */
/** The query client and the features context a feature hook reads. */
export function featuresWrapper(client: QueryClient, api: ApiGroups, orgId: string | null, userId?: string | null) {
  return ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <ZelmFeaturesProvider api={api} orgId={orgId} userId={userId}>
        {children}
      </ZelmFeaturesProvider>
    </QueryClientProvider>
  );
}

export function renderFeatureHook<T>(hook: () => T, { api, orgId = "org_1", liveInvalidation = false }: RenderOptions) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const invalidate = vi.spyOn(client, "invalidateQueries");
  if (!liveInvalidation) invalidate.mockImplementation(() => new Promise<void>(() => undefined));
  const rendered = renderHook(hook, { wrapper: featuresWrapper(client, api, orgId) });
  const invalidated = (): QueryKey[] => invalidate.mock.calls.map(([filters]) => filters?.queryKey as QueryKey);
  return { ...rendered, client, invalidated };
}
