import { useState } from "react";
import { getDashboardUrl } from "../../config";
import { openExternalUrl } from "../../native";
import { errorText } from "../../ui";

/**
 * Opens the agent's page of the dashboard in the system browser. A refused
 * opening is kept as the text to show beside the button that was pressed.
 */
export function useAgentDashboard(agentId: string): { open: () => void; error: string | null } {
  const [error, setError] = useState<string | null>(null);
  const open = () => {
    setError(null);
    openExternalUrl(`${getDashboardUrl()}/agents/${encodeURIComponent(agentId)}`).catch((thrown: unknown) =>
      setError(`Couldn't open the dashboard: ${errorText(thrown, "the browser did not open")}`),
    );
  };
  return { open, error };
}
