import { useCallback, useState } from "react";
import { readAgentView, writeAgentView, type AgentView } from "./settings";

/**
 * The console view only exists for managed agents. The stored choice is read
 * once, on mount, so a page that mounts before the record is known starts in
 * the chat.
 */
export function useAgentViewMode(agentId: string, managed: boolean): { view: AgentView; setView: (view: AgentView) => void } {
  const [view, setViewState] = useState<AgentView>(() => (managed ? readAgentView(agentId) : "chat"));
  const setView = useCallback(
    (next: AgentView) => {
      setViewState(next);
      writeAgentView(agentId, next);
    },
    [agentId],
  );
  return { view: managed ? view : "chat", setView };
}
