// The agent page's reads.
import { useCallback } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { agentRecordKeys, authKeys, unwrap, useFeaturesApi, type Agent } from "../../api";
import { useAuthOrg } from "../../chat";
import { canManageAgent } from "./rules";

const PERMISSIONS_STALE_MS = 60_000;

/** The record; a 404 reads as "not found", any other failure stays an error to show. */
export function useAgentRecord(agentId: string) {
  const api = useFeaturesApi();
  return useQuery({
    queryKey: agentRecordKeys.record(agentId),
    queryFn: async (): Promise<Agent | null> => {
      const result = await api.agents.getAgent(agentId);
      if (!result.ok && result.status === 404) return null;
      const agent = unwrap(result);
      return agent && typeof agent === "object" && typeof agent.agentId === "string" ? agent : null;
    },
    enabled: agentId !== "",
    // The status moves on the platform's side; a page opened from the
    // persisted cache reads it again at once.
    staleTime: 0,
    retry: false,
  });
}

export function useSetAgentRecord(agentId: string) {
  const client = useQueryClient();
  return useCallback((agent: Agent) => client.setQueryData(agentRecordKeys.record(agentId), agent), [client, agentId]);
}

export function useCanManageAgent(agentId: string): boolean {
  const api = useFeaturesApi();
  const { orgId, ready } = useAuthOrg();
  const query = useQuery({
    queryKey: authKeys.permissions(orgId),
    enabled: ready,
    staleTime: PERMISSIONS_STALE_MS,
    queryFn: async (): Promise<string[] | null> => {
      const result = await api.auth.getMyPermissions();
      return result.ok && Array.isArray(result.data?.permissions) ? result.data.permissions : null;
    },
  });
  return canManageAgent(query.isSuccess ? query.data : undefined, agentId);
}
