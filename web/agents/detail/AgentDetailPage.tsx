import { useState, type ReactNode } from "react";
import { Navigate, useLocation } from "react-router";
import { ExternalLink, Info, PanelTopOpen } from "lucide-react";
import { CallButton, useOnlineAgents } from "../../chat";
import { AgentChatView } from "../../chat/ui";
import { togglePopoutChat } from "../../native";
import { Avatar, IconButton, Skeleton, ErrorMessage, errorText, RegionGuard, withReason } from "../../ui";
import { ConsoleLauncher } from "../console/ConsoleLauncher";
import { PresenceBadge } from "../PresenceBadge";
import { AgentInfoDrawer } from "./AgentInfoDrawer";
import { ChatConsoleToggle } from "./ChatConsoleToggle";
import { useAgentRecord, useSetAgentRecord } from "./queries";
import { agentInfoPanelSetting } from "./settings";
import { useAgentDashboard } from "./useAgentDashboard";
import { useAgentViewMode, type AgentPageState } from "./useAgentViewMode";

/** The page of the agent `id`, as its address names it. */
export function AgentDetailPage({ id }: { id: string | undefined }) {
  if (!id) return <Navigate to="/agents" replace />;
  // Keyed by agent: the stored view choice is read again and the console launcher starts afresh.
  return <AgentPage key={id} agentId={id} />;
}

function CenteredState({ children }: { children: ReactNode }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
      <h1 className="sr-only">Agent</h1>
      {children}
    </div>
  );
}

function AgentPage({ agentId }: { agentId: string }) {
  const record = useAgentRecord(agentId);
  const setRecord = useSetAgentRecord(agentId);
  const { onlineSet } = useOnlineAgents();
  const agent = record.data ?? null;
  const managed = agent?.hostingType === "managed";
  const opening = (useLocation().state as AgentPageState | null)?.view;
  const { view, setView } = useAgentViewMode(agentId, managed, opening);
  const [panelShown, setPanelShown] = useState(agentInfoPanelSetting.read);
  const [popoutError, setPopoutError] = useState<string | null>(null);
  const dashboard = useAgentDashboard(agentId);

  const togglePanel = () => {
    const next = !panelShown;
    setPanelShown(next);
    agentInfoPanelSetting.write(next);
  };

  if (record.isPending) {
    return (
      <CenteredState>
        <div role="status" aria-label="Loading agent" className="flex w-full max-w-md flex-col gap-3">
          <Skeleton height="h-8" />
          <Skeleton height="h-4" width="w-2/3" />
          <Skeleton height="h-4" width="w-1/2" />
          <span className="sr-only">Loading…</span>
        </div>
      </CenteredState>
    );
  }
  if (record.isError) {
    return (
      <CenteredState>
        <ErrorMessage variant="box" onRetry={() => record.refetch()}>{`Couldn't load the agent: ${errorText(record.error, "Request failed")}`}</ErrorMessage>
      </CenteredState>
    );
  }
  if (!agent) {
    return (
      <CenteredState>
        <p className="text-sm text-text-secondary">Agent not found.</p>
      </CenteredState>
    );
  }

  const online = onlineSet.has(agentId);
  const popOut = () => {
    setPopoutError(null);
    togglePopoutChat(agentId).catch((error: unknown) => setPopoutError(withReason("Couldn't pop out the chat", error)));
  };

  // The panel sits in the document right after the button that shows it, so
  // Tab goes from that button into the panel; the grid draws it at the left,
  // the full height of the page.
  return (
    <div className="grid h-full min-h-0 grid-cols-[auto_minmax(0,1fr)_auto] grid-rows-[auto_auto_minmax(0,1fr)]">
      <RegionGuard label="This agent's header" className="col-start-2 row-start-1 m-2">
        <header className="col-start-2 row-start-1 flex min-w-0 flex-wrap items-center justify-between gap-2 border-b border-border py-2 pr-1 pl-4">
          <div className="flex min-w-0 items-center gap-2">
            <Avatar name={agent.name} avatarUrl={agent.avatarUrl} size="sm" online={online} />
            <h1 className="truncate text-base font-semibold text-text-primary">{agent.name}</h1>
            <PresenceBadge online={online} showLabel />
          </div>
          <div className="ml-auto flex items-center gap-1">
            <CallButton agent={agent} online={online} />
            {managed && <ChatConsoleToggle view={view} onViewChange={setView} />}
            <IconButton
              size="sm"
              aria-label={panelShown ? "Hide agent info" : "Show agent info"}
              aria-pressed={panelShown}
              variant={panelShown ? "outline" : "ghost"}
              onClick={togglePanel}
            >
              <Info size={16} aria-hidden="true" />
            </IconButton>
          </div>
        </header>
      </RegionGuard>
      {panelShown && (
        <aside aria-label="Agent info" className="col-start-1 row-span-full min-h-0 w-72 overflow-y-auto border-r border-border">
          <RegionGuard label="This agent's details" className="m-4">
            <AgentInfoDrawer agent={agent} online={online} onClose={togglePanel} onAgentUpdate={setRecord} />
          </RegionGuard>
        </aside>
      )}
      <RegionGuard label="This agent's header" className="col-start-3 row-start-1 m-2">
        {/* At the foot of the header, beside the other buttons when a narrow window wraps them under the name. */}
        <div className="col-start-3 row-start-1 flex items-end gap-1 border-b border-border py-2 pr-4">
          <IconButton size="sm" aria-label="Pop out chat" onClick={popOut}>
            <PanelTopOpen size={16} aria-hidden="true" />
          </IconButton>
          <IconButton size="sm" aria-label="Configure in dashboard" onClick={dashboard.open}>
            <ExternalLink size={16} aria-hidden="true" />
          </IconButton>
        </div>
      </RegionGuard>
      <div className="col-span-2 col-start-2 row-start-2">
        {popoutError && <ErrorMessage variant="box" className="m-2">{popoutError}</ErrorMessage>}
        {dashboard.error && <ErrorMessage variant="box" className="m-2">{dashboard.error}</ErrorMessage>}
      </div>
      <div className="col-span-2 col-start-2 row-start-3 flex min-h-0 min-w-0 flex-col">
        <RegionGuard label={view === "console" ? "The console" : "The chat"} className="m-4">
          {view === "console" ? (
            <ConsoleLauncher agentId={agentId} agentName={agent.name} status={agent.status} />
          ) : (
            <AgentChatView agentId={agentId} agentName={agent.name} />
          )}
        </RegionGuard>
      </div>
    </div>
  );
}
