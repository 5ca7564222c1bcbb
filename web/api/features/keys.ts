// Query-key factories of the feature hooks. Organisation-scoped domains carry
// the organisation (null in the personal workspace) so one organisation's
// entries never answer for another; agent- and scope-addressed domains do not.
import { createQueryKeys } from "../query/keys";

type OrgId = string | null;

export const agentsKeys = createQueryKeys("agents", {
  list: (org: OrgId) => [org] as const,
  listAll: (org: OrgId) => ["all", org] as const,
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
