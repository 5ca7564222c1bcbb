import { useMemo } from "react";

import { agentsKeys, answers, useApi, useApiQuery } from "../../api";
import { useAuthOrg } from "./useAuthOrg";

export const ONLINE_REFRESH_MS = 30_000;

const NO_AGENTS: ReadonlySet<string> = new Set();

export interface OnlineAgents {
  onlineSet: ReadonlySet<string>;
  isLoading: boolean;
}

/**
 * Which agents are connected right now, refreshed every 30 s. A failed
 * request reads as nobody online. The cache holds the ids as a list, which
 * survives the persisted copy; a set would come back from it as `{}`.
 */
export function useOnlineAgents(): OnlineAgents {
  const api = useApi();
  const { orgId, ready } = useAuthOrg();
  const query = useApiQuery({
    queryKey: agentsKeys.online(orgId),
    enabled: ready,
    refetchInterval: ONLINE_REFRESH_MS,
    queryFn: () => api.agents.getOnlineAgents(),
    answer: answers.onlineAgents,
  });
  const onlineSet = useMemo(() => toSet(query.data), [query.data]);
  return { onlineSet, isLoading: query.isPending && ready };
}

function toSet(ids: readonly string[] | undefined): ReadonlySet<string> {
  return ids ? new Set(ids) : NO_AGENTS;
}
