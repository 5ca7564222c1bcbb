// Where an agent's console lives: its host name below the console domain and
// the host window that shows it.

const SAFE_AGENT_ID = /^[A-Za-z0-9_-]+$/;

/**
 * The agent's host name label, or null for an id that could leave it: a dot,
 * slash, "@" or similar would point the URL (and the token in it) elsewhere.
 */
export function consoleHostLabel(agentId: string): string | null {
  if (!SAFE_AGENT_ID.test(agentId)) return null;
  return agentId.replace("_", "-").toLowerCase();
}

export function consoleWindowLabel(agentId: string): string | null {
  const host = consoleHostLabel(agentId);
  return host === null ? null : `console-${host}`;
}

export function consoleUrl(agentId: string, consoleDomain: string, token: string): string | null {
  const host = consoleHostLabel(agentId);
  return host === null ? null : `https://${host}.${consoleDomain}/?token=${encodeURIComponent(token)}`;
}
