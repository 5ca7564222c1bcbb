// Every query key of the app comes from one factory per domain here.
// Organisation-scoped domains carry the organisation (null in the personal
// workspace) so one organisation's entries never answer for another; agent-
// and scope-addressed domains do not.
import { createQueryKeys, createRootedQueryKeys, keysNamed } from "../query/keys";

type OrgId = string | null;

export const agentsKeys = createQueryKeys("agents", {
  list: (org: OrgId) => [org] as const,
  listAll: (org: OrgId) => ["all", org] as const,
  /** The chat's reads sit under the same root, so invalidating "agents" refreshes them with the list. */
  online: (org: OrgId) => [org] as const,
  roster: (org: OrgId) => [org] as const,
  /** The popout window's record, the raw answer of the agent read. */
  detail: (agentId: string) => [agentId] as const,
});

/**
 * The agent page's record under the plain key ["agents", id], apart from the
 * named keys above so that each change on the page can write the returned
 * agent straight into it. Its two parts never equal one of those keys, which
 * all have three or more.
 */
export const agentRecordKeys = createRootedQueryKeys("agents", {
  record: (agentId: string) => [agentId] as const,
});

export const authKeys = createRootedQueryKeys("auth", {
  onboardingStatus: () => ["onboardingStatus"] as const,
  permissions: (org: OrgId) => ["me", "permissions", org] as const,
});

export const promotionsKeys = createQueryKeys("promotions", {
  referralStatus: () => [] as const,
});

export const aiKeys = createQueryKeys("ai", { models: () => [] as const });

/**
 * Lists sit under "list" and records under "detail", so no id, whatever it
 * holds, makes a record's key equal a list's. A team's own key
 * ["teams", "detail", id] is a prefix of its members, ancestors, projects and
 * files, so invalidating the team refreshes them all.
 */
export const teamsKeys = createRootedQueryKeys("teams", {
  list: (parentTeamId?: string) => (parentTeamId ? (["list", parentTeamId] as const) : (["list"] as const)),
  detail: (teamId: string) => ["detail", teamId] as const,
  members: (teamId: string) => ["detail", teamId, "members"] as const,
  ancestors: (teamId: string) => ["detail", teamId, "ancestors"] as const,
  projects: (teamId: string) => ["detail", teamId, "projects"] as const,
  files: (teamId: string) => ["detail", teamId, "files"] as const,
});

/** Like the teams: a project's own key is a prefix of its members, teams, goals, ancestors and files. */
export const projectsKeys = createRootedQueryKeys("projects", {
  /** Absent parts are left off the end; a status without a parent keeps the parent's place empty. */
  list: (parentProjectId?: string, status?: string) => {
    if (status) return ["list", parentProjectId || undefined, status] as const;
    return parentProjectId ? (["list", parentProjectId] as const) : (["list"] as const);
  },
  detail: (projectId: string) => ["detail", projectId] as const,
  members: (projectId: string) => ["detail", projectId, "members"] as const,
  teams: (projectId: string) => ["detail", projectId, "teams"] as const,
  goals: (projectId: string) => ["detail", projectId, "goals"] as const,
  ancestors: (projectId: string) => ["detail", projectId, "ancestors"] as const,
  files: (projectId: string) => ["detail", projectId, "files"] as const,
});

export const modelPolicyKeys = createQueryKeys("modelPolicy", {
  policy: (org: OrgId) => [org] as const,
  affected: (org: OrgId) => ["affected", org] as const,
});

export const billingKeys = createQueryKeys("billing", {
  balance: (org: OrgId) => ["balance", org] as const,
  usageAllocation: (org: OrgId) => ["usageAllocation", org] as const,
  autoRecharge: (org: OrgId) => ["autoRecharge", org] as const,
  subscriptions: (org: OrgId) => ["subscriptions", org] as const,
  paymentMethods: (org: OrgId) => ["paymentMethods", org] as const,
  plans: (org: OrgId) => ["plans", org] as const,
  metrics: (org: OrgId, days: number) => ["metrics", org, days] as const,
  transactions: (org: OrgId) => ["transactions", org] as const,
  usageLimits: (org: OrgId) => ["usageLimits", org] as const,
  managedAgentEntitlement: (org: OrgId) => ["managedAgentEntitlement", org] as const,
  managedAgentPreview: (org: OrgId, size: string) => ["managedAgentPreview", org, size] as const,
});

export const insightsKeys = createQueryKeys("insights", {
  usage: (org: OrgId) => ["usage", org] as const,
  agentUsage: (org: OrgId) => ["agent-usage", org] as const,
});

export const platformKeys = createQueryKeys("platform", {
  subscription: (org: OrgId) => ["subscription", org] as const,
});

export const connectionsKeys = createQueryKeys("connections", {
  list: (org: OrgId) => ["list", org] as const,
  detail: (org: OrgId, connectionId: string) => ["detail", org, connectionId] as const,
  manifestSpecs: (org: OrgId, connectionId: string, ref: string | null | undefined) =>
    ["manifest-specs", org, connectionId, ref] as const,
});

export const filesKeys = createQueryKeys("files", {
  list: (agentId: string) => [agentId] as const,
  detail: (agentId: string, path: string) => ["detail", agentId, path] as const,
  versions: (agentId: string, path: string) => ["versions", agentId, path] as const,
});

export const secretsKeys = createQueryKeys("secrets", {
  list: (scope: string, scopeId: string) => ["list", scope, scopeId] as const,
  aggregate: (scope: string, scopeId: string, secretId: string) => ["aggregate", scope, scopeId, secretId] as const,
  history: (scope: string, scopeId: string, secretId: string) => ["history", scope, scopeId, secretId] as const,
});

export const knowledgeKeys = createQueryKeys("knowledge", {
  profile: (scope: string, id: string) => ["profile", scope, id] as const,
  docs: (scope: string, id: string) => ["docs", scope, id] as const,
  facts: (scope: string, id: string) => ["facts", scope, id] as const,
  search: (scope: string, id: string, query: string) => ["search", scope, id, query] as const,
  docContent: (scope: string, id: string, path: string) => ["doc-content", scope, id, path] as const,
  revisions: (scope: string, id: string, path: string) => ["revisions", scope, id, path] as const,
  revisionBody: (scope: string, id: string, path: string, versionId: string) =>
    ["revision-body", scope, id, path, versionId] as const,
});

export const memoryKeys = createQueryKeys("memory", {
  stats: (agentId: string) => [agentId] as const,
  knowledge: (agentId: string) => [agentId] as const,
  timeline: (agentId: string) => [agentId] as const,
  search: (agentId: string) => [agentId] as const,
  entity: (agentId: string) => [agentId] as const,
});

export const orgPermissionsKeys = createQueryKeys("orgPermissions", {
  assignments: (scopeType: string, scopeId: string) => ["assignments", scopeType, scopeId] as const,
  roles: (scope: string, scopeId: string) => ["roles", scope, scopeId] as const,
});

export const integrationsKeys = createQueryKeys("integrations", {
  list: (agentId: string) => ["agent", agentId] as const,
  registry: () => ["registry"] as const,
});

/**
 * A team's or project's shared files and its knowledge documents are one
 * platform list read two ways (the Files and the Knowledge tab), each under
 * its own key since the two readings keep different records. A change through
 * either tab goes stale in both.
 */
export function scopeDocumentKeys(scope: string, id: string): readonly (readonly unknown[])[] {
  const docs = knowledgeKeys.docs(scope, id);
  if (scope === "team") return [docs, teamsKeys.files(id)];
  if (scope === "project") return [docs, projectsKeys.files(id)];
  return [docs];
}

/**
 * Key prefixes whose data never goes to local storage: secrets because local
 * storage is plain text on disk, file and document bodies because a few of
 * them exceed its quota (about 5 MB), and past the quota nothing could be
 * persisted at all. Built from the factories, so a renamed root or key name
 * cannot quietly start persisting them.
 */
export const neverPersistedKeys: readonly (readonly unknown[])[] = [
  secretsKeys.all,
  keysNamed(filesKeys, "detail"),
  keysNamed(filesKeys, "versions"),
  keysNamed(knowledgeKeys, "docContent"),
  keysNamed(knowledgeKeys, "revisionBody"),
];
