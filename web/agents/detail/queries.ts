// The agent page's reads. The page's record sits under the plain key
// ["agents", id] so that every change made on the page can write the returned
// agent straight into it.
import { useCallback } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { answers, useApiQuery, useFeaturesApi, type Agent } from "../../api";
import { useAuthOrg } from "../../chat";
import { canManageAgent } from "./rules";

export const agentRecordKey = (agentId: string) => ["agents", agentId] as const;

const PERMISSIONS_STALE_MS = 60_000;

/** The record; a 404 reads as "not found", any other failure stays an error to show. */
export function useAgentRecord(agentId: string) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: agentRecordKey(agentId),
    queryFn: async () => {
      const result = await api.agents.getAgent(agentId);
      return !result.ok && result.status === 404 ? { ok: true, data: null } : result;
    },
    answer: answers.agentRecord,
    enabled: agentId !== "",
    // The status moves on the platform's side; a page opened from the
    // persisted cache reads it again at once.
    staleTime: 0,
    retry: false,
  });
}

export function useSetAgentRecord(agentId: string) {
  const client = useQueryClient();
  return useCallback((agent: Agent) => client.setQueryData(agentRecordKey(agentId), agent), [client, agentId]);
}

export function useCanManageAgent(agentId: string): boolean {
  const api = useFeaturesApi();
  const { orgId, ready } = useAuthOrg();
  const query = useApiQuery({
    queryKey: ["auth", "me", "permissions", orgId],
    enabled: ready,
    staleTime: PERMISSIONS_STALE_MS,
    queryFn: () => api.auth.getMyPermissions(),
    answer: answers.myPermissions,
  });
  return canManageAgent(query.isSuccess ? query.data : undefined, agentId);
}
