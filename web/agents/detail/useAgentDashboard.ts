import { getDashboardUrl } from "../../config";
import { useBrowserOpening } from "../../ui";

/** Opens the agent's page of the dashboard in the system browser. */
export function useAgentDashboard(agentId: string): { open: () => void; error: string | null } {
  const opening = useBrowserOpening("Couldn't open the dashboard");
  return { open: () => opening.open(`${getDashboardUrl()}/agents/${encodeURIComponent(agentId)}`), error: opening.error };
}
