// Keys of the agent queries the chat keeps: under the agents domain, so
// invalidating "agents" refreshes them along with the agent list.
import { createQueryKeys } from "../api";

export const chatAgentKeys = createQueryKeys("agents", {
  online: (orgId: string | null) => [orgId] as const,
  roster: (orgId: string | null) => [orgId] as const,
});
