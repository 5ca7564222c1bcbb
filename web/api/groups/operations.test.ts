// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createApiGroups } from "../ApiGroups";
import { ApiClient } from "../client";

/** The operations each group offers the screens, by group. */
const OPERATIONS: Record<string, string[]> = {
  agents: [
    "getAgents", "getAgent", "listVoices", "createAgent", "updateAgent", "presignAgentAvatar", "finalizeAgentAvatar",
    "generateAgentAvatar", "startAgent", "stopAgent", "rebootAgent", "recreateAgent", "restartZelm", "restartGateway",
    "restartRuntime", "restartAgent", "deleteAgent", "upgradeAgent", "getTargetCliVersion", "getTargetRuntimeVersion",
    "upgradeAgentRuntime", "getAgentOnline", "getOnlineAgents", "getModelPolicy", "setModelPolicy", "clearModelPolicy",
    "getAffectedAgents",
  ],
  ai: [
    "getModels", "getUsage", "getAgentUsage", "getTenantUserLeaderboard", "getAgentUserBreakdown", "listProviderKeys",
    "setProviderKey", "deleteProviderKey",
  ],
  chat: ["createConversation", "listConversations", "getConversation", "addParticipant", "removeParticipant", "presignAttachments"],
  templates: [
    "listTemplates", "getTemplate", "createTemplate", "updateTemplate", "deleteTemplate", "getTemplateFiles",
    "getTemplateVersions", "browse", "browseDetail", "install", "fork", "publish", "unpublish", "like", "unlike",
    "getLikeStatus", "generatePersona", "getGenerationStatus", "captureFromAgent",
  ],
  auth: [
    "validate", "listTokens", "createToken", "deleteToken", "startDeviceCode", "pollDeviceToken", "lookupDeviceCode",
    "approveDeviceCode", "getOnboardingStatus", "completeOnboarding", "getMyPermissions", "getSubscriptionStatus",
    "createHandoffToken", "applyForStartup", "createCheckoutSession", "updateSeats", "previewSeatChange", "listOrgMembers",
    "patchOrgMember", "removeOrgMember", "listOrgInvitations", "createOrgInvitation", "revokeOrgInvitation",
    "listOrgDomains", "createOrgDomain", "deleteOrgDomain", "updateOrgSettings",
  ],
  org: [
    "listOrgFiles", "getOrgFileUploadUrl", "getOrgFileDownloadUrl", "deleteOrgFile", "listRoles", "getRole", "createRole",
    "updateRole", "deleteRole", "listRoleAssignments", "listAssignmentsAtScope", "createRoleAssignment",
    "deleteRoleAssignment", "resolveSubjectPermissions", "listPermissions",
  ],
  identity: [
    "listContacts", "getContact", "updateContact", "addContact", "removeContact", "requestContactVerification",
    "confirmContactVerification", "addNote", "addTag", "removeTag", "getChangelog", "rollback", "mergeContacts", "listOrgs",
  ],
  teams: [
    "listTeams", "getTeam", "createTeam", "updateTeam", "deleteTeam", "getTeamAncestors", "reparentTeam",
    "listTeamMembers", "addTeamMember", "removeTeamMember", "updateTeamMemberRole", "listProjectsForTeam",
    "listTeamFiles", "getTeamFileUploadUrl", "getTeamFileDownloadUrl", "deleteTeamFile",
  ],
  projects: [
    "listProjects", "getProject", "createProject", "updateProject", "deleteProject", "archiveProject",
    "reactivateProject", "reparentProject", "getProjectAncestors", "listProjectMembers", "addProjectMember",
    "removeProjectMember", "updateProjectMemberRole", "listProjectTeams", "assignTeamToProject",
    "unassignTeamFromProject", "listGoals", "createGoal", "updateGoal", "deleteGoal", "listProjectFiles",
    "getProjectFileUploadUrl", "getProjectFileDownloadUrl", "deleteProjectFile",
  ],
  msTeams: ["createBot", "listTeamsChannels", "sendTeamsMessage", "disconnectMicrosoft"],
  balance: [
    "getBalance", "getUsageAllocation", "topUp", "getAutoRecharge", "setAutoRecharge", "getTransactions", "getMetrics",
    "listUsageLimits", "getUsageLimit", "createUsageLimit", "updateUsageLimit", "deleteUsageLimit",
  ],
  billing: [
    "getPlans", "getSubscriptions", "cancelSubscription", "getPaymentMethods", "deletePaymentMethod",
    "setDefaultPaymentMethod", "createPortalSession", "createSetupIntent", "getTenantDiscount",
    "getManagedAgentEntitlement", "previewManagedAgent",
  ],
  promotions: ["getReferralCode", "redeemCode", "getReferralStatus", "getReferralHistory", "notifyCardAdded"],
  insights: ["getUsage", "getAgentUsage"],
  integrations: [
    "listScopedInstalls", "installScoped", "getScopedInstall", "updateScopedInstall", "removeScopedInstall",
    "reinstallScoped", "listIntegrations", "installIntegration", "getIntegrationConfig", "updateIntegration",
    "removeIntegration", "reinstallIntegration", "getRegistry", "triggerSync", "getDiscordGuildChannels",
    "listMobileNumbers", "searchMobileNumbers", "assignMobileNumber", "releaseMobileNumber", "getMobileNumber",
    "disconnectGoogle", "getAtlassianSites", "selectAtlassianSite", "listSlackChannels", "sendSlackMessage",
  ],
  connect: [
    "listConnections", "getConnection", "patchConnection", "deleteConnection", "listChannels", "createChannel",
    "deleteChannel", "previewCustomConnection", "createCustomConnection", "refreshCustomConnection",
    "editCustomConnectionCredentials", "purchaseMobileConnection",
  ],
  sync: [
    "listAgents", "listFiles", "getFile", "getFileVersions", "updateFile", "deleteFile", "createFolder", "deleteFolder",
    "move", "getFolderDownload", "presign", "getStats", "listSessions", "getSession", "getReconstructBundle",
  ],
  support: ["getConfig", "updateConfig", "listConversations"],
  remote: ["listSessions", "openTerminal", "claimSession", "completeSession"],
  notifications: ["getPreferences", "updatePreferences", "getHistory"],
  secrets: [
    "listScopes", "listSecrets", "getSecret", "createSecret", "updateSecretMetadata", "setField", "removeField",
    "deleteSecret", "getHistory",
  ],
  knowledge: [
    // `prefix` is the scope-to-path operation the other knowledge calls build on.
    "prefix", "getProfile", "updateProfile", "listDocs", "getDocUploadUrl", "getDocDownloadUrl", "deleteDoc",
    "listRevisions", "getRevisionDownloadUrl", "restoreRevision", "listScopeFacts", "createScopeFact",
    "updateScopeFact", "deleteScopeFact", "knowledgeSearch",
  ],
  databases: [
    "getStatus", "getSettings", "updateSettings", "listDatabases", "listCollections", "createCollection",
    "dropCollection", "getCollectionStats", "getCollectionSchema", "listDocuments", "getDocument", "insertDocument",
    "updateDocument", "deleteDocument", "executeAggregate", "getAuditLog",
  ],
  memory: [
    "getStats", "getGraphData", "getTopicEmbeddingGraph", "search", "getKnowledgeTriples", "deleteTriple", "getTimeline",
    "deleteMemory", "editMemory",
  ],
};

/** Every callable member of an object, inherited ones included, but not Object's own. */
function methodsOf(group: object): string[] {
  const names = new Set<string>();
  for (let proto: object | null = group; proto && proto !== Object.prototype; proto = Object.getPrototypeOf(proto)) {
    for (const name of Object.getOwnPropertyNames(proto)) {
      if (name !== "constructor" && typeof (group as Record<string, unknown>)[name] === "function") names.add(name);
    }
  }
  return [...names].sort();
}

describe("ApiGroups operations", () => {
  const api = createApiGroups(new ApiClient({ apiBaseUrl: "https://api.zelm.test", getToken: async () => "t" }));
  const groups = Object.fromEntries(Object.entries(api).filter(([name]) => name !== "client"));

  it("has exactly the 24 groups", () => {
    expect(Object.keys(groups).sort()).toEqual(Object.keys(OPERATIONS).sort());
  });

  it.each(Object.entries(OPERATIONS))("%s offers exactly its operations", (name, expected) => {
    expect(methodsOf(groups[name] as object)).toEqual([...expected].sort());
  });

  it("counts 300 request operations in all", () => {
    const requests = Object.values(OPERATIONS).flat().filter((name) => name !== "prefix");
    expect(requests).toHaveLength(300);
  });

  it("builds every class-based group over the one client", () => {
    for (const [name, group] of Object.entries(groups)) {
      if (name !== "insights") expect((group as { client: unknown }).client).toBe(api.client);
    }
  });
});
