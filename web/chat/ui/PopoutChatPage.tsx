import { Navigate } from "react-router";

import { agentsKeys, answers, useAgentsApi, useApiQuery } from "../../api";
import { TitleBar } from "../../ui/TitleBar";
import { AgentChatView } from "./AgentChatView";
import { AgentNotFound } from "./ChatStates";

/** The popout window's page: one agent's chat filling the window, without the session list. */
export function PopoutChatPage({ agentId, popout = true }: { agentId: string | undefined; popout?: boolean }) {
  const agents = useAgentsApi();
  const { data: agent, error } = useApiQuery({
    queryKey: agentsKeys.detail(agentId ?? ""),
    queryFn: () => agents.getAgent(agentId ?? ""),
    answer: answers.agentRecordFor(agentId ?? ""),
    enabled: !!agentId,
    retry: false,
  });

  if (!agentId) return <Navigate to="/agents" replace />;
  // Any other failure, another agent's record too, leaves the chat usable under a placeholder name.
  const notFound = error?.status === 404;
  return (
    <div className="flex h-screen flex-col overflow-hidden bg-bg-primary text-text-primary">
      <TitleBar title={agent?.name ?? "Chat"} />
      <main className="flex min-h-0 flex-1 flex-col">
        <h1 className="sr-only">{agent?.name ? `Chat with ${agent.name}` : "Chat"}</h1>
        {notFound ? (
          <AgentNotFound />
        ) : (
          // Keyed by agent: a deep link to another agent gets a view of its own, whose resume runs again.
          <AgentChatView key={agentId} agentId={agentId} agentName={agent?.name ?? "Agent"} agent={agent ?? null} popout={popout} />
        )}
      </main>
    </div>
  );
}
