import type { MouseEvent } from "react";
import { useNavigate } from "react-router";
import { Cpu, MessageSquare, Settings } from "lucide-react";
import { path, type Agent } from "../api";
import { AgentStatusBadge, Avatar, Badge, Button, Card, ErrorMessage, formatPriceUsd } from "../ui";
import { shortModelName } from "./agentList";
import type { AgentPageState } from "./detail/useAgentViewMode";
import type { Inclusion } from "./entitlement";
import { PresenceBadge } from "./PresenceBadge";

export interface AgentCardProps {
  agent: Agent;
  online: boolean;
  inclusion?: Inclusion;
  overageUsd?: number;
}

export function AgentCard({ agent, online, inclusion, overageUsd }: AgentCardProps) {
  const navigate = useNavigate();
  const page = path`/agents/${agent.agentId}`;
  const action = (to: string, state?: AgentPageState) => (event: MouseEvent) => {
    event.stopPropagation();
    navigate(to, { state });
  };
  const managed = agent.hostingType === "managed";
  const lastSeen = agent.connectionStatus?.lastSeen;

  // Chat opens the agent's page in its chat view rather than the popout's
  // bare chat page, which in the main window would leave no sidebar.
  // The name is the card's button and its hit area covers the whole card, so
  // the quick actions are not nested inside another control.
  return (
    <Card
      variant="hover"
      padding="p-4"
      className="group relative h-full cursor-pointer focus-within:ring-2 focus-within:ring-[var(--theme-ring-accent)]"
      data-testid="agent-card"
      data-agent-id={agent.agentId}
    >
      <div className="flex items-center gap-3">
        <Avatar name={agent.name} avatarUrl={agent.avatarUrl} size="md" online={online} />
        <div className="flex min-w-0 items-center gap-2">
          {page.ok ? (
            <button
              type="button"
              onClick={() => navigate(page.path)}
              className="truncate font-semibold text-text-primary after:absolute after:inset-0 after:rounded-[inherit] after:content-[''] focus:outline-none"
            >
              {agent.name}
            </button>
          ) : (
            <span className="truncate font-semibold text-text-primary">{agent.name}</span>
          )}
          <PresenceBadge online={online} />
        </div>
      </div>
      <div className="mt-3 flex flex-wrap items-center gap-1.5">
        <AgentStatusBadge status={String(agent.status ?? "")} />
        {agent.hostingType && <Badge>{managed ? "Managed" : "Self-hosted"}</Badge>}
        {managed && inclusion === "included" && <Badge variant="success">Included</Badge>}
        {managed && inclusion === "overage" && typeof overageUsd === "number" && (
          <Badge variant="warning">{`Overage · ${formatPriceUsd(overageUsd)}/mo`}</Badge>
        )}
        {typeof agent.defaultModel === "string" && agent.defaultModel && (
          <span className="inline-flex items-center gap-1 rounded-md bg-[var(--theme-glass-bg)] px-1.5 py-0.5 text-xs text-text-secondary">
            <Cpu size={12} aria-hidden="true" />
            {shortModelName(agent.defaultModel)}
          </span>
        )}
      </div>
      <div className="mt-3 text-xs">
        {online ? (
          <span className="text-emerald-500">Online now</span>
        ) : lastSeen ? (
          <PresenceBadge online={false} showLabel lastSeen={lastSeen} />
        ) : (
          <span className="text-text-secondary">Offline</span>
        )}
      </div>
      {page.ok ? (
        <div className="absolute right-3 bottom-3 z-10 flex gap-1.5 opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100">
          <Button size="sm" variant="secondary" onClick={action(page.path, { view: "chat" })}>
            <MessageSquare size={12} aria-hidden="true" />
            Chat
          </Button>
          <Button size="sm" variant="secondary" onClick={action(page.path)}>
            <Settings size={12} aria-hidden="true" />
            Configure
          </Button>
        </div>
      ) : (
        // No address can hold this id: its page cannot be opened, and the card says so rather than open another.
        <ErrorMessage className="mt-2">{`This agent can't be opened: ${page.error}`}</ErrorMessage>
      )}
    </Card>
  );
}
