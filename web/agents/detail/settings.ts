// The agent page's choices kept in the web view's local storage. Storage can
// be missing or refuse writes (private modes, quotas): reads fall back to the
// defaults and failed writes are dropped.

export type AgentView = "chat" | "console";

export const AGENT_INFO_PANEL_KEY = "zelm-desktop:agent-info-panel";

export function agentViewKey(agentId: string): string {
  return `zelm-desktop:agent-view:${agentId}`;
}

function read(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // The choice only lasts for this page then.
  }
}

export const agentInfoPanelSetting = {
  read: (): boolean => read(AGENT_INFO_PANEL_KEY) === "true",
  write: (shown: boolean): void => write(AGENT_INFO_PANEL_KEY, shown ? "true" : "false"),
};

export function readAgentView(agentId: string): AgentView {
  return read(agentViewKey(agentId)) === "console" ? "console" : "chat";
}

export function writeAgentView(agentId: string, view: AgentView): void {
  write(agentViewKey(agentId), view);
}
