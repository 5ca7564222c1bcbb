import type { QueryKey } from "@tanstack/react-query";
import { useApiQuery } from "../query/hooks";
import { CREATED_LIST_STALE_MS } from "../query/queryClient";
import * as answers from "../types/answers";
import type { Agent } from "../types";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { agentsKeys, billingKeys, modelPolicyKeys, platformKeys } from "./keys";

/** Everything that counts agents: the lists, and what the plan and balance say about them. */
export function agentRosterKeys(org: string | null): QueryKey[] {
  return [
    agentsKeys.list(org),
    agentsKeys.listAll(org),
    billingKeys.managedAgentEntitlement(org),
    platformKeys.subscription(org),
    billingKeys.transactions(org),
    billingKeys.balance(org),
  ];
}

export function agentListKeys(org: string | null): QueryKey[] {
  return [agentsKeys.list(org), agentsKeys.listAll(org)];
}

export function useAgents() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useApiQuery({
    queryKey: agentsKeys.list(org),
    queryFn: () => api.agents.getAgents(),
    answer: answers.agentList,
    staleTime: CREATED_LIST_STALE_MS,
  });
}

/** The organisation's model policy; its `approvedModels` restrict the model picker. */
export function useModelPolicy() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useApiQuery({
    queryKey: modelPolicyKeys.policy(org),
    queryFn: () => api.agents.getModelPolicy(),
    answer: answers.modelPolicy,
  });
}

export function useDeleteAgent(options: { onSuccess?: () => void } = {}) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation<unknown, string>({
    mutationFn: (agentId) => api.agents.deleteAgent(agentId),
    invalidates: () => agentRosterKeys(org),
    onSuccess: () => options.onSuccess?.(),
  });
}

/** Options of the hooks whose success yields the changed agent. */
export interface AgentChangeOptions {
  onSuccess?: (agent: Agent) => void;
}

export function useUpdateAgent(agentId: string, options: AgentChangeOptions = {}) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation<Agent, Partial<Agent> & Record<string, unknown>>({
    mutationFn: (patch) => api.agents.updateAgent(agentId, patch),
    invalidates: () => agentListKeys(org),
    onSuccess: (agent) => options.onSuccess?.(agent),
  });
}

export function useGenerateAgentAvatar(agentId: string, options: AgentChangeOptions = {}) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation<Agent, string>({
    mutationFn: (prompt) => api.agents.generateAgentAvatar(agentId, prompt),
    invalidates: () => agentListKeys(org),
    onSuccess: (agent) => options.onSuccess?.(agent),
  });
}
