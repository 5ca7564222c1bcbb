import type { FileListOptions } from "../groups/sync";
import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import { useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { filesKeys } from "./keys";

/**
 * One cache entry per agent whatever the options: a filtered listing then
 * replaces the full one, which is why the files tab asks without options.
 */
export function useAgentFiles(agentId?: string, options?: FileListOptions) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: [...filesKeys.list(agentId ?? ""), {}] as const,
    queryFn: () => api.sync.listFiles(agentId ?? "", options),
    answer: answers.agentFiles,
    enabled: Boolean(agentId),
  });
}

export function useAgentFile(agentId?: string, path?: string) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: filesKeys.detail(agentId ?? "", path ?? ""),
    queryFn: () => api.sync.getFile(agentId ?? "", path ?? ""),
    answer: answers.agentFileFor(path ?? ""),
    enabled: Boolean(agentId && path),
  });
}

export function useAgentFileVersions(agentId: string | undefined, path: string | undefined, enabled: boolean) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: filesKeys.versions(agentId ?? "", path ?? ""),
    queryFn: () => api.sync.getFileVersions(agentId ?? "", path ?? ""),
    answer: answers.agentFileVersions,
    enabled: enabled && Boolean(agentId && path),
  });
}

export function useUpdateAgentFile(agentId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({
    mutationFn: ({ path, content }: { path: string; content: string }) => api.sync.updateFile(agentId, path, content),
    invalidates: ({ path }) => [filesKeys.detail(agentId, path), filesKeys.list(agentId)],
  });
}
