import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import type { IntegrationInstall } from "../types";
import { useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { integrationsKeys } from "./keys";

export const INTEGRATIONS_STALE_MS = 30_000;
export const INTEGRATIONS_POLL_MS = 10_000;
export const REGISTRY_STALE_MS = 300_000;

type InstallStatus = Pick<IntegrationInstall, "desiredStatus" | "actualStatus">;

/** Whether an install or a removal is still on its way, so the list will change without the user. */
export function hasTransitioningInstall(installs: readonly InstallStatus[]): boolean {
  return installs.some(
    ({ desiredStatus, actualStatus }) =>
      (desiredStatus === "active" && (actualStatus === "installing" || actualStatus === "unknown" || actualStatus === "inactive")) ||
      (desiredStatus === "removed" && (actualStatus === "active" || actualStatus === "removing")),
  );
}

export function useAgentIntegrations(agentId?: string, options: { includeInherited?: boolean } = {}) {
  const api = useFeaturesApi();
  const includeInherited = options.includeInherited === true;
  return useApiQuery({
    queryKey: [...integrationsKeys.list(agentId ?? ""), { includeInherited }] as const,
    queryFn: () => api.integrations.listIntegrations(agentId ?? "", { includeInherited }),
    answer: answers.integrationInstalls,
    enabled: Boolean(agentId),
    staleTime: INTEGRATIONS_STALE_MS,
    refetchInterval: (query) =>
      hasTransitioningInstall(query.state.data ?? []) ? INTEGRATIONS_POLL_MS : false,
  });
}

export function useIntegrationRegistry() {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: integrationsKeys.registry(),
    queryFn: () => api.integrations.getRegistry(),
    answer: answers.integrationRegistry,
    staleTime: REGISTRY_STALE_MS,
  });
}

export interface InstallIntegrationVariables {
  integrationId: string;
  version?: string;
  config?: Record<string, unknown>;
}

export function useInstallIntegration(agentId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({
    mutationFn: ({ integrationId, version, config }: InstallIntegrationVariables) =>
      api.integrations.installIntegration(agentId, { integrationId, version, config }),
    invalidates: () => [integrationsKeys.list(agentId)],
  });
}

export function useUpdateIntegration(agentId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({
    mutationFn: ({ integrationId, config }: { integrationId: string; config?: Record<string, unknown> }) =>
      api.integrations.updateIntegration(agentId, integrationId, { config }),
    invalidates: () => [integrationsKeys.list(agentId)],
  });
}

export function useRemoveIntegration(agentId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({
    mutationFn: (integrationId: string) => api.integrations.removeIntegration(agentId, integrationId),
    invalidates: () => [integrationsKeys.list(agentId)],
  });
}

export function useReinstallIntegration(agentId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({
    mutationFn: (integrationId: string) => api.integrations.reinstallIntegration(agentId, integrationId),
    invalidates: () => [integrationsKeys.list(agentId)],
  });
}
