import { useMutation } from "@tanstack/react-query";
import { ExternalLink } from "lucide-react";
import { unwrap, useFeaturesApi, type Agent } from "../../api";
import { Button, useOnePress, ErrorMessage, errorText } from "../../ui";
import { LIFECYCLE_LABELS, lifecycleActions, type LifecycleAction } from "./rules";
import { useAgentDashboard } from "./useAgentDashboard";

export function LifecycleActions({ agent, onAgentUpdate }: { agent: Agent; onAgentUpdate: (agent: Agent) => void }) {
  const api = useFeaturesApi();
  // One mutation for the three buttons: at most one action runs per panel.
  const action = useMutation({
    mutationFn: async (which: LifecycleAction) => {
      const call = { start: api.agents.startAgent, stop: api.agents.stopAgent, reboot: api.agents.rebootAgent }[which];
      return unwrap(await call.call(api.agents, agent.agentId));
    },
    onSuccess: (updated) => onAgentUpdate(updated),
  });
  const press = useOnePress();
  const running = action.isPending ? action.variables : null;
  const dashboard = useAgentDashboard(agent.agentId);

  return (
    <div className="flex flex-col gap-2">
      <div className="flex flex-wrap gap-2">
        {lifecycleActions(agent).map((which) => (
          <Button
            key={which}
            size="sm"
            variant="secondary"
            disabled={action.isPending}
            loading={running === which}
            onClick={() => press(() => action.mutateAsync(which))}
          >
            {LIFECYCLE_LABELS[which]}
          </Button>
        ))}
        <Button size="sm" variant="secondary" onClick={dashboard.open}>
          <ExternalLink size={14} aria-hidden="true" />
          Dashboard
        </Button>
      </div>
      {action.isError && (
        <ErrorMessage variant="box">{`${LIFECYCLE_LABELS[action.variables]} failed: ${errorText(action.error, "Request failed")}`}</ErrorMessage>
      )}
      {dashboard.error && <ErrorMessage variant="box">{dashboard.error}</ErrorMessage>}
    </div>
  );
}
