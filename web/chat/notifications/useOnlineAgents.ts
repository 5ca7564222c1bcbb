import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";

import { agentsKeys, useApi } from "../../api";
import { useAuthOrg } from "./useAuthOrg";

export const ONLINE_REFRESH_MS = 30_000;

const NO_AGENTS: ReadonlySet<string> = new Set();

export interface OnlineAgents {
  onlineSet: ReadonlySet<string>;
  isLoading: boolean;
}

/**
 * Which agents are connected right now, refreshed every 30 s. A failed
 * request reads as nobody online.
 */
export function useOnlineAgents(): OnlineAgents {
  const api = useApi();
  const { orgId, ready } = useAuthOrg();
  const query = useQuery({
    queryKey: agentsKeys.online(orgId),
    enabled: ready,
    refetchInterval: ONLINE_REFRESH_MS,
    queryFn: async (): Promise<ReadonlySet<string>> => {
      const result = await api.agents.getOnlineAgents();
      return result.ok && Array.isArray(result.data.agents) ? new Set(result.data.agents) : new Set<string>();
    },
  });
  const onlineSet = useMemo(() => toSet(query.data), [query.data]);
  return { onlineSet, isLoading: query.isPending && ready };
}

/** A set as fetched, or a list as the persisted cache gives it back; anything else is nobody. */
function toSet(data: unknown): ReadonlySet<string> {
  if (data instanceof Set) return data as ReadonlySet<string>;
  if (Array.isArray(data)) return new Set(data.filter((id): id is string => typeof id === "string"));
  return NO_AGENTS;
}
