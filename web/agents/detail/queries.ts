// The agent page's reads.
import { useCallback } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { agentRecordKeys, answers, authKeys, readCached, useApiQuery, useFeaturesApi, type Agent } from "../../api";
import { useAuthOrg } from "../../chat";
import { canManageAgent } from "./rules";

const PERMISSIONS_STALE_MS = 60_000;

/** The record; a 404 reads as "not found", any other failure (another agent's record too) stays an error to show. */
export function useAgentRecord(agentId: string) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: agentRecordKeys.record(agentId),
    queryFn: async () => {
      const result = await api.agents.getAgent(agentId);
      return !result.ok && result.status === 404 ? { ok: true, data: null } : result;
    },
    answer: answers.agentRecordFor(agentId),
    enabled: agentId !== "",
    // The status moves on the platform's side; a page opened from the
    // persisted cache reads it again at once.
    staleTime: 0,
    retry: false,
  });
}

/**
 * Puts the agent a change answered with in place of the record, read through
 * the record's own answer as if the query had fetched it; one that does not
 * read, or names another agent, is not kept, and the record is read again
 * instead.
 */
export function useSetAgentRecord(agentId: string) {
  const client = useQueryClient();
  return useCallback(
    (agent: Agent) => {
      const key = agentRecordKeys.record(agentId);
      const read = readCached(answers.agentRecordFor(agentId), agent);
      if (read) client.setQueryData(key, read.value);
      else void client.invalidateQueries({ queryKey: key });
    },
    [client, agentId],
  );
}

export function useCanManageAgent(agentId: string): boolean {
  const api = useFeaturesApi();
  const { orgId, ready } = useAuthOrg();
  const query = useApiQuery({
    queryKey: authKeys.permissions(orgId),
    enabled: ready,
    staleTime: PERMISSIONS_STALE_MS,
    queryFn: () => api.auth.getMyPermissions(),
    answer: answers.myPermissions,
  });
  // A failed read is no answer to wait for: the platform still decides when the picture is saved.
  return canManageAgent(query.isError ? null : query.isSuccess ? query.data : undefined, agentId);
}
