import { useCallback, useState } from "react";
import { readAgentView, writeAgentView, type AgentView } from "./settings";

/** What a link to the agent's page may ask for: the view to open in. */
export interface AgentPageState {
  view?: AgentView;
}

/**
 * The console view only exists for managed agents. The stored choice is read
 * once, on mount, so a page that mounts before the record is known starts in
 * the chat.
 */
export function useAgentViewMode(
  agentId: string,
  managed: boolean,
  opening?: AgentView,
): { view: AgentView; setView: (view: AgentView) => void } {
  // A view asked for by the link wins for this visit without replacing the stored choice.
  const [view, setViewState] = useState<AgentView>(() => opening ?? (managed ? readAgentView(agentId) : "chat"));
  const setView = useCallback(
    (next: AgentView) => {
      setViewState(next);
      writeAgentView(agentId, next);
    },
    [agentId],
  );
  return { view: managed ? view : "chat", setView };
}
