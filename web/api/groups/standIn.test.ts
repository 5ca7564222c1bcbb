// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createApiGroups, type ApiGroups } from "../ApiGroups";
import { ApiClient, type ApiResult } from "../client";
import { startStandIn, type StandInProcess } from "../testing/standInProcess";

/** Ids that one step creates and a later one uses. */
const made: Record<string, string> = {};

function data<T>(result: ApiResult<T>): T {
  if (!result.ok) throw new Error(`expected ok, got ${result.status ?? "-"} ${result.error}`);
  return result.data;
}

/** PUTs bytes to a presigned URL straight from the page, as the screens do. */
async function upload(url: string, body: string, headers: Record<string, string>) {
  const response = await fetch(url, { method: "PUT", body, headers });
  expect(response.status).toBe(200);
}

type Step = [label: string, run: (api: ApiGroups) => Promise<ApiResult<unknown>>, check?: (value: any) => void];

const ATLAS = "agt_atlas7k2m";

const steps: Step[] = [
  // Agents, models and templates
  ["agents.getAgents", (api) => api.agents.getAgents(), (d) => expect(d.agents.map((a: any) => a.name)).toContain("Atlas")],
  ["agents.getAgent", (api) => api.agents.getAgent(ATLAS), (d) => expect(d.hostingType).toBe("managed")],
  [
    "agents.createAgent",
    (api) => api.agents.createAgent({ name: "Scout", hostingType: "self-hosted", defaultModel: "claude-opus-4-8" }),
    (d) => (made.agent = d.agentId),
  ],
  ["agents.updateAgent", (api) => api.agents.updateAgent(made.agent, { setupComplete: true, llmConfigured: true }), (d) => expect(d.setupComplete).toBe(true)],
  ["auth.createToken", (api) => api.auth.createToken({ label: "Scout", type: "agent", agentId: made.agent, scopes: ["gateway:connect"] }), (d) => expect(d.token).toMatch(/^zlm_/)],
  [
    "agents.presignAgentAvatar + upload + finalizeAgentAvatar",
    async (api) => {
      const slot = data(await api.agents.presignAgentAvatar(made.agent, { mimeType: "image/png", size: 4 }));
      await upload(slot.uploadUrl, "\x89PNG", { "Content-Type": "image/png" });
      return api.agents.finalizeAgentAvatar(made.agent, slot.s3Key);
    },
    (d) => expect(d.avatarUrl).toContain("/__objects/"),
  ],
  ["agents.generateAgentAvatar", (api) => api.agents.generateAgentAvatar(made.agent, "a friendly fox"), (d) => expect(d.avatarUrl).toBeTruthy()],
  ["agents.startAgent", (api) => api.agents.startAgent("agt_ledger9x"), (d) => expect(d.status).toBe("running")],
  ["agents.stopAgent", (api) => api.agents.stopAgent("agt_ledger9x"), (d) => expect(d.status).toBe("stopped")],
  ["agents.rebootAgent", (api) => api.agents.rebootAgent(ATLAS), (d) => expect(d.status).toBe("running")],
  ["agents.getOnlineAgents", (api) => api.agents.getOnlineAgents(), (d) => expect(d.agents).toContain(ATLAS)],
  ["agents.getModelPolicy", (api) => api.agents.getModelPolicy(), (d) => expect(d).toHaveProperty("approvedModels")],
  ["ai.getModels", (api) => api.ai.getModels(), (d) => expect(d.models.some((m: any) => m.modelId === "claude-opus-4-8")).toBe(true)],
  ["chat.presignAttachments", (api) => api.chat.presignAttachments([{ filename: "a.txt", mimeType: "text/plain", size: 3 }]), (d) => expect(d.attachments[0].uploadUrl).toBeTruthy()],
  ["templates.listTemplates", (api) => api.templates.listTemplates(), (d) => expect(d.templates.length).toBeGreaterThan(0)],
  ["templates.browse", (api) => api.templates.browse({ sort: "popular", limit: 50, category: "developer" }), (d) => expect(d.templates[0].category).toBe("developer")],
  ["agents.deleteAgent", (api) => api.agents.deleteAgent(made.agent)],

  // Account, roles
  ["auth.getOnboardingStatus", (api) => api.auth.getOnboardingStatus(), (d) => expect(typeof d.completed).toBe("boolean")],
  ["auth.completeOnboarding", (api) => api.auth.completeOnboarding({ skippedReferral: true, skippedAgent: false, firstAgentId: ATLAS })],
  ["auth.getMyPermissions", (api) => api.auth.getMyPermissions(), (d) => expect(d.permissions.length).toBeGreaterThan(0)],
  ["auth.getSubscriptionStatus", (api) => api.auth.getSubscriptionStatus(), (d) => expect(d.status).toBe("active")],
  ["org.listRoles", (api) => api.org.listRoles({ scope: "agent", scopeId: ATLAS }), (d) => expect(d.roles.length).toBeGreaterThan(0)],
  ["org.listAssignmentsAtScope", (api) => api.org.listAssignmentsAtScope("agent", ATLAS), (d) => expect(d.assignments.length).toBe(3)],
  [
    "org.deleteRoleAssignment",
    (api) => api.org.deleteRoleAssignment({ roleId: "role_viewer", subjectType: "user", subjectId: "user_tom", scopeType: "agent", scopeId: ATLAS }),
  ],

  // Teams
  ["teams.listTeams", (api) => api.teams.listTeams(), (d) => expect(d.teams.map((t: any) => t.teamId)).toContain("team_eng")],
  ["teams.createTeam", (api) => api.teams.createTeam({ name: "Design", parentTeamId: "team_eng" }), (d) => (made.team = d.teamId)],
  ["teams.getTeam", (api) => api.teams.getTeam(made.team), (d) => expect(d.parentTeamId).toBe("team_eng")],
  ["teams.updateTeam", (api) => api.teams.updateTeam(made.team, { description: "Product design" })],
  ["teams.getTeamAncestors", (api) => api.teams.getTeamAncestors(made.team), (d) => expect(d.ancestors).toEqual([{ teamId: "team_eng", name: "Engineering" }])],
  ["teams.addTeamMember", (api) => api.teams.addTeamMember(made.team, { memberId: "user_maya", memberType: "human", role: "admin" })],
  ["teams.listTeamMembers", (api) => api.teams.listTeamMembers(made.team), (d) => expect(d.members).toHaveLength(1)],
  ["teams.removeTeamMember", (api) => api.teams.removeTeamMember(made.team, "user_maya")],
  ["teams.listProjectsForTeam", (api) => api.teams.listProjectsForTeam("team_eng"), (d) => expect(d.projects[0].projectId).toBe("proj_desktop")],
  [
    "teams.getTeamFileUploadUrl + upload",
    async (api) => {
      const slot = data(await api.teams.getTeamFileUploadUrl(made.team, "brief v1.md", "text/markdown"));
      await upload(slot.uploadUrl, "# Brief", { "Content-Type": "text/markdown" });
      return api.teams.listTeamFiles(made.team);
    },
    (d) => expect(d.files.map((f: any) => f.fileName)).toEqual(["brief v1.md"]),
  ],
  ["teams.listTeamFiles", (api) => api.teams.listTeamFiles("team_eng"), (d) => expect(d.files.length).toBe(2)],
  ["teams.getTeamFileDownloadUrl", (api) => api.teams.getTeamFileDownloadUrl("team_eng", "runbooks/deploy.md"), (d) => expect(d.downloadUrl).toBeTruthy()],
  ["teams.deleteTeamFile", (api) => api.teams.deleteTeamFile(made.team, "brief v1.md")],
  ["teams.deleteTeam", (api) => api.teams.deleteTeam(made.team)],

  // Projects
  ["projects.listProjects", (api) => api.projects.listProjects(undefined, "active"), (d) => expect(d.projects.every((p: any) => p.status === "active")).toBe(true)],
  ["projects.createProject", (api) => api.projects.createProject({ name: "Docs site" }), (d) => (made.project = d.projectId)],
  ["projects.getProject", (api) => api.projects.getProject(made.project), (d) => expect(d.status).toBe("active")],
  ["projects.updateProject", (api) => api.projects.updateProject(made.project, { description: "Public docs" })],
  ["projects.archiveProject", (api) => api.projects.archiveProject(made.project), (d) => expect(d.status).toBe("archived")],
  ["projects.reactivateProject", (api) => api.projects.reactivateProject(made.project), (d) => expect(d.status).toBe("active")],
  ["projects.getProjectAncestors", (api) => api.projects.getProjectAncestors("proj_desktop_voice"), (d) => expect(d.ancestors[0].projectId).toBe("proj_desktop")],
  ["projects.addProjectMember", (api) => api.projects.addProjectMember(made.project, { memberId: ATLAS, memberType: "agent", role: "member" })],
  ["projects.listProjectMembers", (api) => api.projects.listProjectMembers(made.project), (d) => expect(d.members).toHaveLength(1)],
  ["projects.removeProjectMember", (api) => api.projects.removeProjectMember(made.project, ATLAS)],
  ["projects.assignTeamToProject", (api) => api.projects.assignTeamToProject(made.project, "team_growth")],
  ["projects.listProjectTeams", (api) => api.projects.listProjectTeams(made.project), (d) => expect(d.teams[0].name).toBe("Growth")],
  ["projects.unassignTeamFromProject", (api) => api.projects.unassignTeamFromProject(made.project, "team_growth")],
  ["projects.createGoal", (api) => api.projects.createGoal(made.project, { title: "Launch", status: "todo" }), (d) => (made.goal = d.goalId)],
  ["projects.updateGoal", (api) => api.projects.updateGoal(made.project, made.goal, { status: "done" }), (d) => expect(d.status).toBe("done")],
  ["projects.listGoals", (api) => api.projects.listGoals(made.project), (d) => expect(d.goals).toHaveLength(1)],
  ["projects.deleteGoal", (api) => api.projects.deleteGoal(made.project, made.goal)],
  ["projects.getProjectFileUploadUrl", (api) => api.projects.getProjectFileUploadUrl("proj_desktop", "logo.png", ""), (d) => expect(d.filePath).toBe("logo.png")],
  ["projects.listProjectFiles", (api) => api.projects.listProjectFiles("proj_desktop"), (d) => expect(d.files[0].filePath).toBe("specs/release-checklist.md")],
  ["projects.getProjectFileDownloadUrl", (api) => api.projects.getProjectFileDownloadUrl("proj_desktop", "specs/release-checklist.md")],
  ["projects.deleteProjectFile", (api) => api.projects.deleteProjectFile("proj_desktop", "specs/release-checklist.md")],
  ["projects.deleteProject", (api) => api.projects.deleteProject(made.project)],

  // Billing
  ["balance.getBalance", (api) => api.balance.getBalance(), (d) => expect(d.status).toBe("active")],
  ["balance.getUsageAllocation", (api) => api.balance.getUsageAllocation(), (d) => expect(d.weekly.usedPct).toBeTypeOf("number")],
  ["balance.topUp", (api) => api.balance.topUp(25), (d) => expect(d.balance.balanceUsd).toBeCloseTo(67.16)],
  ["balance.getAutoRecharge", (api) => api.balance.getAutoRecharge(), (d) => expect(d).toHaveProperty("thresholdUsd")],
  ["balance.setAutoRecharge", (api) => api.balance.setAutoRecharge({ enabled: true, thresholdUsd: 10, amountUsd: 50 })],
  ["balance.getTransactions", (api) => api.balance.getTransactions({ limit: 200 }), (d) => expect(d.transactions[0].type).toBe("top_up")],
  ["balance.listUsageLimits", (api) => api.balance.listUsageLimits("tenant"), (d) => expect(d).toHaveLength(1)],
  ["balance.createUsageLimit", (api) => api.balance.createUsageLimit({ scopeType: "tenant", limitPerWeekUsd: 100 }), (d) => (made.limit = d.limitId)],
  ["balance.updateUsageLimit", (api) => api.balance.updateUsageLimit(made.limit, { limitPerWeekUsd: 150 }), (d) => expect(d.limitPerWeekUsd).toBe(150)],
  ["balance.deleteUsageLimit", (api) => api.balance.deleteUsageLimit(made.limit)],
  ["billing.getPlans", (api) => api.billing.getPlans(), (d) => expect(d.managedPlans.map((p: any) => p.plan)).toEqual(["managed-small", "managed-medium", "managed-large"])],
  ["billing.getPaymentMethods", (api) => api.billing.getPaymentMethods(), (d) => expect(d.paymentMethods).toHaveLength(1)],
  ["billing.getManagedAgentEntitlement", (api) => api.billing.getManagedAgentEntitlement(), (d) => expect(d.includedManagedAgents.small).toBe(1)],
  ["billing.previewManagedAgent", (api) => api.billing.previewManagedAgent("medium"), (d) => expect(d.monthlyUsd).toBeGreaterThan(0)],
  ["promotions.redeemCode", (api) => api.promotions.redeemCode("FRIEND-ZELM"), (d) => expect(d).toMatchObject({ type: "referral", status: "pending_card" })],
  ["promotions.getReferralStatus", (api) => api.promotions.getReferralStatus(), (d) => expect(d.hasRedeemed).toBe(true)],
  ["insights.getUsage", (api) => api.insights.getUsage({ window: "day", groupBy: "product" }), (d) => expect(d.entries.length).toBeGreaterThan(0)],

  // Integrations and connections
  ["integrations.getRegistry", (api) => api.integrations.getRegistry(), (d) => expect(d.integrations.map((i: any) => i.id)).toContain("github")],
  ["integrations.listIntegrations", (api) => api.integrations.listIntegrations(ATLAS, { includeInherited: true }), (d) => expect(d.integrations.map((i: any) => i.integrationId)).toEqual(["zelm", "web-search", "memory", "sync"])],
  ["integrations.installIntegration", (api) => api.integrations.installIntegration(ATLAS, { integrationId: "github", version: "2.3.0", config: {} }), (d) => expect(d.actualStatus).toBe("installing")],
  ["integrations.updateIntegration", (api) => api.integrations.updateIntegration(ATLAS, "github", { config: { defaultRepo: "zelmlabs/site" } })],
  ["integrations.reinstallIntegration", (api) => api.integrations.reinstallIntegration(ATLAS, "github")],
  ["integrations.removeIntegration", (api) => api.integrations.removeIntegration(ATLAS, "github"), (d) => expect(d.actualStatus).toBe("removing")],
  ["connect.listConnections", (api) => api.connect.listConnections({ scope: "team:team_eng", includeInherited: true }), (d) => expect(d.connections.length).toBe(5)],
  ["connect.patchConnection", (api) => api.connect.patchConnection("con_github01", { scope: "team:team_eng" }), (d) => expect(d.connection.scope).toBe("team:team_eng")],
  [
    "connect.previewCustomConnection",
    (api) => api.connect.previewCustomConnection({ scope: "org", manifestRepo: "https://github.com/zelm-examples/weather-connect", manifestPath: "connect/weather/zelm-integration.yaml", manifestRef: "main" }),
    (d) => expect(d.manifest.name).toBe("Weather API"),
  ],
  [
    "connect.createCustomConnection",
    (api) =>
      api.connect.createCustomConnection({
        scope: "org", customName: "weather-staging", manifestRepo: "https://github.com/zelm-examples/weather-connect",
        manifestPath: "connect/weather/zelm-integration.yaml", manifestRef: "main", credentials: { apiKey: "k" },
      }),
    (d) => (made.connection = d.connectionId),
  ],
  ["connect.refreshCustomConnection", (api) => api.connect.refreshCustomConnection(made.connection), (d) => expect(d.connection.providerMetadata.manifestCommit).toBeTruthy()],
  ["connect.editCustomConnectionCredentials", (api) => api.connect.editCustomConnectionCredentials(made.connection, { credentials: { apiKey: "k2", extra: "x" } }), (d) => expect(d.droppedKeys).toEqual(["extra"])],
  ["connect.deleteConnection", (api) => api.connect.deleteConnection(made.connection)],

  // Agent files
  ["sync.listFiles", (api) => api.sync.listFiles(ATLAS), (d) => expect(d.files.map((f: any) => f.filePath)).toContain("notes/todo.md")],
  ["sync.getFile", (api) => api.sync.getFile(ATLAS, "notes/todo.md"), (d) => expect(d.content).toContain("# Todo")],
  ["sync.updateFile", (api) => api.sync.updateFile(ATLAS, "notes/todo.md", '{"not":"parsed"}')],
  ["sync.getFile after the edit keeps the text as sent", (api) => api.sync.getFile(ATLAS, "notes/todo.md"), (d) => expect(d.content).toBe('{"not":"parsed"}')],
  ["sync.getFileVersions", (api) => api.sync.getFileVersions(ATLAS, "notes/todo.md"), (d) => expect(d.versions[0].isLatest).toBe(true)],

  // Secrets
  ["secrets.listSecrets", (api) => api.secrets.listSecrets({ scope: "agent", scopeId: ATLAS }), (d) => expect(d.secrets[0].fieldKeys).toEqual(["token", "user"])],
  ["secrets.getSecret", (api) => api.secrets.getSecret({ scope: "agent", scopeId: ATLAS, secretId: "sec_github0001" }), (d) => expect(d.fields[0]).not.toHaveProperty("value")],
  [
    "secrets.createSecret",
    (api) => api.secrets.createSecret({ scope: "agent", scopeId: ATLAS, secretName: "slack-bot", category: "api_key", tags: [], fields: [{ key: "token", sensitivity: "encrypted", format: "text", value: "xoxb" }] }),
    (d) => (made.secret = d.secretId),
  ],
  ["secrets.updateSecretMetadata", (api) => api.secrets.updateSecretMetadata({ scope: "agent", scopeId: ATLAS, secretId: made.secret, secretName: "slack-bot-prod" })],
  ["secrets.setField", (api) => api.secrets.setField({ scope: "agent", scopeId: ATLAS, secretId: made.secret, key: "team", sensitivity: "plaintext", format: "text", value: "zelm" })],
  ["secrets.removeField", (api) => api.secrets.removeField({ scope: "agent", scopeId: ATLAS, secretId: made.secret, fieldKey: "team" })],
  ["secrets.getHistory", (api) => api.secrets.getHistory({ scope: "agent", scopeId: ATLAS, secretId: made.secret, limit: 20 }), (d) => expect(d.entries).toHaveLength(4)],

  // Knowledge
  ["knowledge.getProfile", (api) => api.knowledge.getProfile("org", "personal"), (d) => expect(d.about).toContain("Zelm Labs")],
  ["knowledge.updateProfile", (api) => api.knowledge.updateProfile("team", "team_eng", { about: "New", description: "d", links: [] })],
  [
    "knowledge.getDocUploadUrl + upload",
    async (api) => {
      const slot = data(await api.knowledge.getDocUploadUrl("org", "personal", { fileName: "guides/faq.md", contentType: "text/markdown", message: "FAQ" }));
      await upload(slot.uploadUrl, "# FAQ", { "Content-Type": "text/markdown", ...slot.requiredHeaders });
      return api.knowledge.listDocs("org", "personal");
    },
    (d) => expect(d.files.map((f: any) => f.filePath)).toContain("guides/faq.md"),
  ],
  ["knowledge.getDocDownloadUrl", (api) => api.knowledge.getDocDownloadUrl("org", "personal", "guides/faq.md"), (d) => expect(d.downloadUrl).toBeTruthy()],
  ["knowledge.listRevisions", (api) => api.knowledge.listRevisions("org", "personal", "policies/expenses.md"), (d) => (made.revision = d.revisions[1].s3VersionId)],
  ["knowledge.getRevisionDownloadUrl", (api) => api.knowledge.getRevisionDownloadUrl("org", "personal", "policies/expenses.md", made.revision)],
  ["knowledge.restoreRevision", (api) => api.knowledge.restoreRevision("org", "personal", { filePath: "policies/expenses.md", versionId: made.revision })],
  ["knowledge.deleteDoc", (api) => api.knowledge.deleteDoc("org", "personal", "guides/faq.md")],
  ["knowledge.listScopeFacts", (api) => api.knowledge.listScopeFacts("project", "proj_desktop"), (d) => expect(d.facts).toHaveLength(1)],
  ["knowledge.createScopeFact", (api) => api.knowledge.createScopeFact("project", "proj_desktop", { text: "Installer is signed." }), (d) => (made.fact = d.factId)],
  ["knowledge.updateScopeFact", (api) => api.knowledge.updateScopeFact("project", "proj_desktop", made.fact, { text: "The installer is signed." })],
  ["knowledge.deleteScopeFact", (api) => api.knowledge.deleteScopeFact("project", "proj_desktop", made.fact)],

  // Memory
  ["memory.getStats", (api) => api.memory.getStats(ATLAS), (d) => expect(d).toEqual({ vectorCount: 4, tripleCount: 2 })],
  ["memory.getTimeline", (api) => api.memory.getTimeline(ATLAS), (d) => expect(d.entries[0].id).toBe("mem_01")],
  ["memory.search", (api) => api.memory.search(ATLAS, "briefs"), (d) => expect(d.memories[0].id).toBe("mem_01")],
  ["memory.deleteMemory", (api) => api.memory.deleteMemory(ATLAS, "mem_01")],
];

describe("screen operations against the platform stand-in", () => {
  let standIn: StandInProcess;
  let api: ApiGroups;
  const requestsLogged = async () => (await (await fetch(`${standIn.url}/__control/log`)).json()).data.length;

  beforeAll(async () => {
    standIn = await startStandIn();
    api = createApiGroups(new ApiClient({ apiBaseUrl: standIn.url, getToken: async () => "tok_stand_in" }));
  });
  afterAll(() => standIn?.stop());

  // The steps share the stand-in's state and run in order: later ones use what earlier ones made.
  it.each(steps)("%s", async (_label, run, check) => {
    const value = data(await run(api));
    check?.(value);
  });

  it("a refused id never reaches the stand-in", async () => {
    const before = await requestsLogged();
    expect((await api.sync.getFile(ATLAS, "../agt_juniper3q/README.md")).ok).toBe(false);
    expect(await requestsLogged()).toBe(before);
  });
});
