import { Navigate, useParams } from "react-router";

import { useAgentsApi, useApiQuery } from "../../api";
import { TitleBar } from "../../app/layout/TitleBar";
import { AgentChatView } from "./AgentChatView";

/** The popout window's page: one agent's chat filling the window, without the session list. */
export function PopoutChatPage({ popout = true }: { popout?: boolean }) {
  const { agentId } = useParams();
  const agents = useAgentsApi();
  const { data: agent } = useApiQuery({
    queryKey: ["agents", "detail", agentId ?? ""],
    queryFn: () => agents.getAgent(agentId ?? ""),
    enabled: !!agentId,
    retry: false,
  });

  if (!agentId) return <Navigate to="/agents" replace />;
  return (
    <main className="flex h-screen flex-col bg-bg-primary text-text-primary">
      <h1 className="sr-only">{agent?.name ?? "Chat"}</h1>
      <TitleBar title={agent?.name ?? "Chat"} />
      <AgentChatView agentId={agentId} agentName={agent?.name ?? "Agent"} agent={agent ?? null} popout={popout} />
    </main>
  );
}
