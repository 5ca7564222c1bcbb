import { useAgents } from "../api";
import { useOnlineAgents } from "../chat";
import { usableAgents } from "./agentList";
import { AgentsView } from "./AgentsView";
import { countFreeManagedSlots } from "./entitlement";
import { useManagedAgentInclusion, useManagedAgentSlots } from "./slots";
import { errorText } from "../ui";

export function AgentsPage() {
  const agents = useAgents();
  const { onlineSet } = useOnlineAgents();
  const { entitlement, managedCounts } = useManagedAgentSlots();
  const inclusion = useManagedAgentInclusion();
  const freeSlots = entitlement?.hasActivePlatformSub ? countFreeManagedSlots(entitlement, managedCounts) : 0;
  return (
    <AgentsView
      agents={usableAgents(agents.data)}
      loading={agents.isPending}
      error={agents.isError ? errorText(agents.error, "Failed to load agents") : null}
      online={onlineSet}
      inclusion={inclusion}
      entitlement={entitlement}
      freeSlots={freeSlots}
    />
  );
}
