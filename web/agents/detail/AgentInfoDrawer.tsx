import { useState } from "react";
import type { Agent } from "../../api";
import { Button, Card, RegionGuard } from "../../ui";
import { formatLastSeen } from "../presence";
import { AgentIdentity } from "./AgentIdentity";
import { AgentStatTile } from "./AgentStatTile";
import { BillingSuspensionCard } from "./BillingSuspensionCard";
import { DefaultModelDialog } from "./DefaultModelDialog";
import { DeleteAgentDialog } from "./DeleteAgentDialog";
import { LifecycleActions } from "./LifecycleActions";
import { ResourceRows } from "./ResourceRows";
import { SubscriptionCard } from "./SubscriptionCard";
import { TechnicalDetails } from "./TechnicalDetails";

export interface AgentInfoDrawerProps {
  agent: Agent;
  online: boolean;
  onClose: () => void;
  onAgentUpdate: (agent: Agent) => void;
}

function Caption({ children }: { children: string }) {
  return <h3 className="text-xs font-semibold tracking-wide text-text-muted uppercase">{children}</h3>;
}

export function AgentInfoDrawer({ agent, online, onClose, onAgentUpdate }: AgentInfoDrawerProps) {
  const [modelOpen, setModelOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const managed = agent.hostingType === "managed";
  const lastSeen = agent.connectionStatus?.lastSeen;

  return (
    <div className="flex flex-col gap-4 p-4">
      <div className="flex items-center justify-between">
        <h2 className="text-sm font-semibold text-text-primary">Agent Info</h2>
        <Button size="sm" variant="ghost" onClick={onClose}>
          Close
        </Button>
      </div>

      <AgentIdentity agent={agent} online={online} onAgentUpdate={onAgentUpdate} />
      <LifecycleActions agent={agent} onAgentUpdate={onAgentUpdate} />
      {managed && agent.status === "billing_suspended" && <BillingSuspensionCard agent={agent} onAgentUpdate={onAgentUpdate} />}

      <div className="grid grid-cols-3 gap-2">
        <AgentStatTile
          label="Connection"
          value={online ? "Online" : "Offline"}
          valueColor={online ? "green" : "muted"}
          sub={!online && lastSeen ? formatLastSeen(lastSeen) : undefined}
        />
        <AgentStatTile label="Setup" value={agent.setupComplete ? "Complete" : "Pending"} valueColor={agent.setupComplete ? "green" : "amber"} />
        <AgentStatTile label="LLM" value={agent.defaultModel || "Not set"} valueColor={agent.defaultModel ? "blue" : "muted"} />
      </div>

      <section className="flex flex-col gap-2">
        <Caption>Configuration</Caption>
        <Card padding="p-3" className="flex items-center justify-between gap-2">
          <div className="min-w-0">
            <p className="text-[10px] font-semibold tracking-wide text-text-muted uppercase">Default model</p>
            <p className="truncate text-sm text-text-primary">{agent.defaultModel || "Not set"}</p>
          </div>
          <Button size="sm" variant="secondary" aria-label="Change default model" onClick={() => setModelOpen(true)}>
            Change
          </Button>
        </Card>
      </section>

      {managed && (
        <section className="flex flex-col gap-2">
          <Caption>Subscription</Caption>
          <RegionGuard label="The subscription">
            <SubscriptionCard agent={agent} />
          </RegionGuard>
        </section>
      )}

      <RegionGuard label="The technical details">
        <TechnicalDetails agent={agent} />
      </RegionGuard>

      <RegionGuard label="The agent's resources">
        <ResourceRows agent={agent} online={online} />
      </RegionGuard>

      <section className="flex flex-col gap-2 rounded-lg border border-red-500/30 p-3">
        <Caption>Danger zone</Caption>
        <p className="text-xs text-text-secondary">Permanently delete this agent and its resources.</p>
        <Button size="sm" variant="danger" className="self-start" onClick={() => setDeleteOpen(true)}>
          Delete
        </Button>
      </section>

      <DefaultModelDialog open={modelOpen} agent={agent} onClose={() => setModelOpen(false)} onAgentUpdate={onAgentUpdate} />
      <DeleteAgentDialog open={deleteOpen} agent={agent} onClose={() => setDeleteOpen(false)} />
    </div>
  );
}
