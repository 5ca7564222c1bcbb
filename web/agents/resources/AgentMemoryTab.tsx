import { useAgentIntegrations } from "../../api";
import { Card } from "../../ui";
import { MemoryBrowser } from "../../workspace";
import { isIntegrationActive } from "./rules";

/** The agent's memory, when the memory integration runs on it. */
export function AgentMemoryTab({ agentId }: { agentId: string }) {
  const integrations = useAgentIntegrations(agentId, { includeInherited: true });
  const active = isIntegrationActive(integrations.data, "memory");

  if (!active && integrations.isSuccess) {
    return (
      <Card className="flex flex-col gap-1 text-center">
        <p className="font-medium text-text-primary">Memory is not active for this agent.</p>
        <p className="text-sm text-text-secondary">Install the Memory integration to let this agent record and recall memories.</p>
      </Card>
    );
  }
  // Without the integration the memory service knows nothing of the agent,
  // so its queries are not even started.
  return <MemoryBrowser agentId={agentId} enabled={active} />;
}
