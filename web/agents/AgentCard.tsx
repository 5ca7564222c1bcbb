import type { KeyboardEvent, MouseEvent } from "react";
import { useNavigate } from "react-router";
import { Cpu, MessageSquare, Settings } from "lucide-react";
import type { Agent } from "../api";
import { AgentStatusBadge, Avatar, Badge, Button, Card } from "../ui";
import { shortModelName } from "./agentList";
import { formatDollars, type Inclusion } from "./entitlement";
import { PresenceBadge } from "./PresenceBadge";

export interface AgentCardProps {
  agent: Agent;
  online: boolean;
  inclusion?: Inclusion;
  overageUsd?: number;
}

export function AgentCard({ agent, online, inclusion, overageUsd }: AgentCardProps) {
  const navigate = useNavigate();
  const open = () => navigate(`/agents/${encodeURIComponent(agent.agentId)}`);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      open();
    }
  };
  const action = (to: string) => (event: MouseEvent) => {
    event.stopPropagation();
    navigate(to);
  };
  const managed = agent.hostingType === "managed";
  const lastSeen = agent.connectionStatus?.lastSeen;

  // The quick actions sit beside the card, not inside it: a control inside a
  // button-like element is unreachable for assistive technology.
  return (
    <div className="group relative h-full" data-testid="agent-card" data-agent-id={agent.agentId}>
      <Card
        variant="hover"
        padding="p-4"
        role="button"
        tabIndex={0}
        aria-label={agent.name}
        onClick={open}
        onKeyDown={onKeyDown}
        className="h-full cursor-pointer focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-[var(--theme-ring-accent)]"
      >
        <div className="flex items-center gap-3">
          <Avatar name={agent.name} avatarUrl={agent.avatarUrl} size="md" online={online} />
          <div className="flex min-w-0 items-center gap-2">
            <span className="truncate font-semibold text-text-primary">{agent.name}</span>
            <PresenceBadge online={online} />
          </div>
        </div>
        <div className="mt-3 flex flex-wrap items-center gap-1.5">
          <AgentStatusBadge status={String(agent.status ?? "")} />
          {agent.hostingType && <Badge>{managed ? "Managed" : "Self-hosted"}</Badge>}
          {managed && inclusion === "included" && <Badge variant="success">Included</Badge>}
          {managed && inclusion === "overage" && typeof overageUsd === "number" && (
            <Badge variant="warning">{`Overage · ${formatDollars(overageUsd)}/mo`}</Badge>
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
            <span className="text-text-muted">Offline</span>
          )}
        </div>
      </Card>
      <div className="absolute right-3 bottom-3 flex gap-1.5 opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100 focus-within:opacity-100">
        <Button size="sm" variant="secondary" onClick={action(`/chat/${encodeURIComponent(agent.agentId)}`)}>
          <MessageSquare size={12} aria-hidden="true" />
          Chat
        </Button>
        <Button size="sm" variant="secondary" onClick={action(`/agents/${encodeURIComponent(agent.agentId)}`)}>
          <Settings size={12} aria-hidden="true" />
          Configure
        </Button>
      </div>
    </div>
  );
}
