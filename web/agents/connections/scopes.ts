// Scope keys: "" is the tenant root, "agent:<id>" an agent, anything else is
// shown as it comes (without a trailing ":").

export const TENANT_ROOT = "";

const AGENT_PREFIX = "agent:";

function scopeLabel(scope: string, root: string, agent: string): string {
  if (scope === TENANT_ROOT) return root;
  if (scope.startsWith(AGENT_PREFIX)) return `${agent} ${scope.slice(AGENT_PREFIX.length)}`;
  return scope.replace(/:$/, "");
}

/** As a card's inherited badge names its source. */
export const cardScopeLabel = (scope: string) => scopeLabel(scope, "tenant root", "agent");

/** As a list's section heading names a scope. */
export const headingScopeLabel = (scope: string) => scopeLabel(scope, "Tenant root", "Agent");

export const agentScope = (agentId: string) => `${AGENT_PREFIX}${agentId}`;

export interface ScopeChoice {
  scope: string;
  label: string;
  kind: "tenant" | "agent";
}

/** Where a connection may go: the tenant root, then every agent by name, less where it is. */
export function scopeChoices(agents: unknown, current: string): ScopeChoice[] {
  const list = Array.isArray(agents) ? agents : [];
  const agentChoices: ScopeChoice[] = list
    .filter((a): a is { agentId: string; name?: unknown } => typeof a?.agentId === "string" && a.agentId !== "")
    .map((a) => ({ scope: agentScope(a.agentId), label: typeof a.name === "string" && a.name ? a.name : a.agentId, kind: "agent" as const }))
    .sort((a, b) => a.label.localeCompare(b.label));
  return [{ scope: TENANT_ROOT, label: "Tenant root", kind: "tenant" as const }, ...agentChoices].filter((c) => c.scope !== current);
}
