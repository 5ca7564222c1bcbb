import type { ConnectionFilter, CustomConnectionPointer } from "../groups/connect";
import { useApiQuery } from "../query/hooks";
import type { ApiResult } from "../result";
import * as answers from "../types/answers";
import type { Connection } from "../types";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { connectionsKeys } from "./keys";

export const MANIFEST_SPECS_STALE_MS = 300_000;

type Body = Record<string, unknown>;

export function useConnections(filter?: ConnectionFilter) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useApiQuery({
    queryKey: [...connectionsKeys.list(org), filter ?? {}] as const,
    queryFn: () => api.connect.listConnections(filter),
    answer: answers.connections,
  });
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/**
 * Where a custom connection's manifest lives. The pinned commit is asked
 * for when known, so the specs shown are the ones the connection was built
 * from even after its branch moved on.
 */
export function manifestPointer(connection?: Connection | null): CustomConnectionPointer & { ready: boolean } {
  const metadata = connection?.providerMetadata ?? {};
  const manifestRepo = text(metadata.manifestRepo);
  const manifestPath = text(metadata.manifestPath);
  const manifestRef = text(metadata.manifestCommit) || text(metadata.manifestRef);
  const ready =
    connection?.provider === "custom" && Boolean(connection.connectionId && manifestRepo && manifestPath && manifestRef);
  return { scope: text(connection?.scope), manifestRepo, manifestPath, manifestRef, ready };
}

export function useConnectionManifestSpecs(connection: Connection | null | undefined, enabled: boolean) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  const { ready, ...pointer } = manifestPointer(connection);
  return useApiQuery({
    queryKey: connectionsKeys.manifestSpecs(org, connection?.connectionId ?? "", pointer.manifestRef),
    queryFn: () => api.connect.previewCustomConnection(pointer),
    answer: answers.manifestSpecs,
    enabled: enabled && ready,
    staleTime: MANIFEST_SPECS_STALE_MS,
  });
}

/** The list, and the one connection's own entry when it changed. */
function useConnectionKeys() {
  const org = useActiveOrgId();
  return {
    list: () => [connectionsKeys.list(org)],
    changed: (connectionId: string) => [connectionsKeys.list(org), connectionsKeys.detail(org, connectionId)],
  };
}

export function usePatchConnection() {
  const api = useFeaturesApi();
  const keys = useConnectionKeys();
  return useInvalidatingMutation({
    mutationFn: async ({ connectionId, input }: { connectionId: string; input: Body }): Promise<ApiResult<Connection>> => {
      const result = await api.connect.patchConnection(connectionId, input);
      return result.ok ? { ok: true, data: result.data.connection } : result;
    },
    invalidates: ({ connectionId }) => keys.changed(connectionId),
  });
}

export function useDeleteConnection() {
  const api = useFeaturesApi();
  const keys = useConnectionKeys();
  return useInvalidatingMutation({
    mutationFn: (connectionId: string) => api.connect.deleteConnection(connectionId),
    invalidates: keys.list,
  });
}

export function usePreviewCustomConnection() {
  const api = useFeaturesApi();
  return useInvalidatingMutation({
    mutationFn: (input: CustomConnectionPointer) => api.connect.previewCustomConnection(input),
  });
}

export function useCreateCustomConnection() {
  const api = useFeaturesApi();
  const keys = useConnectionKeys();
  return useInvalidatingMutation({
    mutationFn: (input: Body) => api.connect.createCustomConnection(input),
    invalidates: keys.list,
  });
}

export function useRefreshCustomConnection() {
  const api = useFeaturesApi();
  const keys = useConnectionKeys();
  return useInvalidatingMutation({
    mutationFn: (connectionId: string) => api.connect.refreshCustomConnection(connectionId),
    invalidates: (connectionId) => keys.changed(connectionId),
  });
}

export function useEditConnectionCredentials() {
  const api = useFeaturesApi();
  const keys = useConnectionKeys();
  return useInvalidatingMutation({
    mutationFn: ({ connectionId, input }: { connectionId: string; input: Body }) =>
      api.connect.editCustomConnectionCredentials(connectionId, input),
    invalidates: ({ connectionId }) => keys.changed(connectionId),
  });
}
