// The agent last chatted with, per organisation, so the warm-up can connect
// to it again after a restart.

const LAST_AGENT_KEY_PREFIX = "zelm.desktop.lastAgentId";

function lastAgentKey(orgId: string): string {
  return `${LAST_AGENT_KEY_PREFIX}:${orgId}`;
}

export function getLastAgentId(orgId: string | null | undefined): string | null {
  if (!orgId) return null;
  try {
    return localStorage.getItem(lastAgentKey(orgId));
  } catch {
    return null;
  }
}

export function setLastAgentId(orgId: string | null | undefined, agentId: string | null | undefined): void {
  if (!orgId) return;
  try {
    if (agentId) localStorage.setItem(lastAgentKey(orgId), agentId);
    else localStorage.removeItem(lastAgentKey(orgId));
  } catch {
    // Storage may be full or blocked; the warm-up simply starts cold next time.
  }
}
