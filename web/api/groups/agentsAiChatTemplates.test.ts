// @vitest-environment node
import { describe } from "vitest";
import { json, requestTable, type RequestRow } from "./requestTable";

const agents: RequestRow[] = [
  ["getAgents without options", (api) => api.agents.getAgents(), "GET", "/agents/list"],
  ["getAgents with includeDeleted false", (api) => api.agents.getAgents({ includeDeleted: false }), "GET", "/agents/list"],
  ["getAgents with includeDeleted", (api) => api.agents.getAgents({ includeDeleted: true }), "GET", "/agents/list?includeDeleted=true"],
  ["getAgent", (api) => api.agents.getAgent("agt_1"), "GET", "/agents/agt_1"],
  ["listVoices", (api) => api.agents.listVoices(), "GET", "/agents/voices"],
  ["createAgent", (api) => api.agents.createAgent({ name: "Ada", hostingType: "managed" }), "POST", "/agents/create", json({ name: "Ada", hostingType: "managed" })],
  ["updateAgent", (api) => api.agents.updateAgent("agt_1", { name: "Bea" }), "PATCH", "/agents/agt_1", json({ name: "Bea" })],
  ["presignAgentAvatar", (api) => api.agents.presignAgentAvatar("agt_1", { mimeType: "image/png", size: 10 }), "POST", "/agents/agt_1/avatar/presign", json({ mimeType: "image/png", size: 10 })],
  ["finalizeAgentAvatar", (api) => api.agents.finalizeAgentAvatar("agt_1", "avatars/k.png"), "POST", "/agents/agt_1/avatar", json({ s3Key: "avatars/k.png" })],
  ["generateAgentAvatar", (api) => api.agents.generateAgentAvatar("agt_1", "a fox"), "POST", "/agents/agt_1/avatar/generate", json({ prompt: "a fox" })],
  ["startAgent", (api) => api.agents.startAgent("agt_1"), "POST", "/agents/agt_1/start"],
  ["stopAgent", (api) => api.agents.stopAgent("agt_1"), "POST", "/agents/agt_1/stop"],
  ["rebootAgent", (api) => api.agents.rebootAgent("agt_1"), "POST", "/agents/agt_1/reboot"],
  ["recreateAgent", (api) => api.agents.recreateAgent("agt_1"), "POST", "/agents/agt_1/recreate"],
  ["restartZelm", (api) => api.agents.restartZelm("agt_1"), "POST", "/agents/agt_1/restart-zelm"],
  ["restartGateway", (api) => api.agents.restartGateway("agt_1"), "POST", "/agents/agt_1/restart-gateway"],
  ["restartRuntime", (api) => api.agents.restartRuntime("agt_1"), "POST", "/agents/agt_1/restart-runtime"],
  ["restartAgent", (api) => api.agents.restartAgent("agt_1"), "POST", "/agents/agt_1/restart"],
  ["deleteAgent", (api) => api.agents.deleteAgent("agt_1"), "DELETE", "/agents/agt_1"],
  ["upgradeAgent with a version", (api) => api.agents.upgradeAgent("agt_1", "1.4.0"), "POST", "/agents/agt_1/upgrade", json({ version: "1.4.0" })],
  ["upgradeAgent with an empty version sends {}", (api) => api.agents.upgradeAgent("agt_1", ""), "POST", "/agents/agt_1/upgrade", json({})],
  ["getTargetCliVersion", (api) => api.agents.getTargetCliVersion(), "GET", "/agents/cli-version"],
  ["getTargetRuntimeVersion", (api) => api.agents.getTargetRuntimeVersion(), "GET", "/agents/runtime-version"],
  ["upgradeAgentRuntime without a version", (api) => api.agents.upgradeAgentRuntime("agt_1"), "POST", "/agents/agt_1/upgrade-runtime", json({})],
  ["getAgentOnline", (api) => api.agents.getAgentOnline("agt_1"), "GET", "/agents/agt_1/online"],
  ["getOnlineAgents", (api) => api.agents.getOnlineAgents(), "GET", "/agents/online"],
  ["getModelPolicy", (api) => api.agents.getModelPolicy(), "GET", "/agents/model-policy"],
  ["setModelPolicy", (api) => api.agents.setModelPolicy({ approvedModels: ["claude-opus-4-8"] }), "PUT", "/agents/model-policy", json({ approvedModels: ["claude-opus-4-8"] })],
  ["clearModelPolicy", (api) => api.agents.clearModelPolicy(), "DELETE", "/agents/model-policy"],
  ["getAffectedAgents", (api) => api.agents.getAffectedAgents(), "GET", "/agents/model-policy/affected"],
  // Ids come from routes and deep links: they are encoded or refused, never able to reach another endpoint.
  ["an agent id holding a slash stays one segment", (api) => api.agents.startAgent("a/b"), "POST", "/agents/a%2Fb/start"],
  ["an agent id holding ? and # stays in the path", (api) => api.agents.getAgent("a?b#c"), "GET", "/agents/a%3Fb%23c"],
  ["an agent id .. is refused", (api) => api.agents.deleteAgent(".."), "DELETE", null],
  ["an agent id . is refused", (api) => api.agents.getAgent("."), "GET", null],
  ["an empty agent id is refused", (api) => api.agents.stopAgent(""), "POST", null],
];

const ai: RequestRow[] = [
  ["getModels", (api) => api.ai.getModels(), "GET", "/ai/models"],
  ["getUsage without a query", (api) => api.ai.getUsage(), "GET", "/ai/usage"],
  [
    "getUsage writes the usage query in order, form-encoded",
    (api) => api.ai.getUsage({ to: "2026-02-01", from: "2026-01-01", periods: 6, timeseries: true, window: "last week" }),
    "GET",
    "/ai/usage?window=last+week&timeseries=true&periods=6&from=2026-01-01&to=2026-02-01",
  ],
  ["getUsage leaves out zero periods and a false flag", (api) => api.ai.getUsage({ periods: 0, timeseries: false, window: "day" }), "GET", "/ai/usage?window=day"],
  ["getAgentUsage", (api) => api.ai.getAgentUsage("agt_1", { window: "month" }), "GET", "/ai/usage/agents/agt_1?window=month"],
  ["getTenantUserLeaderboard", (api) => api.ai.getTenantUserLeaderboard({ window: "week", timeseries: true, from: "a", to: "b" }), "GET", "/ai/usage/users?window=week&timeseries=true&from=a&to=b"],
  ["getAgentUserBreakdown", (api) => api.ai.getAgentUserBreakdown("agt_1", { window: "day", detail: true }), "GET", "/ai/usage/agents/agt_1/users?window=day&detail=true"],
  ["listProviderKeys", (api) => api.ai.listProviderKeys(), "GET", "/ai/provider-keys"],
  ["setProviderKey", (api) => api.ai.setProviderKey("openai", "sk-1"), "PUT", "/ai/provider-keys/openai", json({ key: "sk-1" })],
  ["a provider holding a slash is sent as %2F", (api) => api.ai.deleteProviderKey("open/ai"), "DELETE", "/ai/provider-keys/open%2Fai"],
];

const chat: RequestRow[] = [
  ["createConversation", (api) => api.chat.createConversation({ title: "Plans" }), "POST", "/chat/conversations", json({ title: "Plans" })],
  ["listConversations", (api) => api.chat.listConversations(), "GET", "/chat/conversations"],
  ["getConversation", (api) => api.chat.getConversation("agent:agt 1"), "GET", "/chat/conversations/agent%3Aagt%201"],
  ["addParticipant", (api) => api.chat.addParticipant("c1", { userId: "u1" }), "POST", "/chat/conversations/c1/participants", json({ userId: "u1" })],
  ["removeParticipant", (api) => api.chat.removeParticipant("c1", "p/2"), "DELETE", "/chat/conversations/c1/participants/p%2F2"],
  ["removeParticipant refuses a .. participant", (api) => api.chat.removeParticipant("c1", ".."), "DELETE", null],
  [
    "presignAttachments",
    (api) => api.chat.presignAttachments([{ filename: "a.txt", mimeType: "text/plain", size: 3 }]),
    "POST",
    "/chat/attachments/presign",
    json({ files: [{ filename: "a.txt", mimeType: "text/plain", size: 3 }] }),
  ],
];

const templates: RequestRow[] = [
  ["listTemplates", (api) => api.templates.listTemplates(), "GET", "/templates/list"],
  ["getTemplate", (api) => api.templates.getTemplate("tpl_1"), "GET", "/templates/tpl_1"],
  ["createTemplate", (api) => api.templates.createTemplate({ name: "T" }), "POST", "/templates/create", json({ name: "T" })],
  ["updateTemplate", (api) => api.templates.updateTemplate("tpl_1", { name: "U" }), "PATCH", "/templates/tpl_1", json({ name: "U" })],
  ["deleteTemplate", (api) => api.templates.deleteTemplate("tpl_1"), "DELETE", "/templates/tpl_1"],
  ["getTemplateFiles without a version", (api) => api.templates.getTemplateFiles("tpl_1"), "GET", "/templates/tpl_1/files"],
  ["getTemplateFiles with version 0", (api) => api.templates.getTemplateFiles("tpl_1", 0), "GET", "/templates/tpl_1/files?version=0"],
  ["getTemplateVersions", (api) => api.templates.getTemplateVersions("tpl_1"), "GET", "/templates/tpl_1/versions"],
  ["browse without a filter", (api) => api.templates.browse(), "GET", "/templates/browse"],
  [
    "browse joins the tags before encoding them",
    (api) => api.templates.browse({ tags: ["a", "b"], sort: "popular", limit: 50 }),
    "GET",
    "/templates/browse?sort=popular&tags=a%2Cb&limit=50",
  ],
  [
    "browse encodes as URI components, in fixed order",
    (api) => api.templates.browse({ limit: 0, cursor: "c/1", tags: [], q: "sales bot", category: "R&D" }),
    "GET",
    "/templates/browse?category=R%26D&q=sales%20bot&cursor=c%2F1&limit=0",
  ],
  ["install", (api) => api.templates.install("tpl_1", { agentId: "agt_1" }), "POST", "/templates/tpl_1/install", json({ agentId: "agt_1" })],
  ["fork with input", (api) => api.templates.fork("tpl_1", { name: "Mine" }), "POST", "/templates/tpl_1/fork", json({ name: "Mine" })],
  ["fork without input sends no body", (api) => api.templates.fork("tpl_1"), "POST", "/templates/tpl_1/fork"],
  ["publish", (api) => api.templates.publish("tpl_1"), "POST", "/templates/tpl_1/publish"],
  ["unpublish", (api) => api.templates.unpublish("tpl_1"), "POST", "/templates/tpl_1/unpublish"],
  ["like", (api) => api.templates.like("tpl_1"), "POST", "/templates/tpl_1/like"],
  ["unlike", (api) => api.templates.unlike("tpl_1"), "DELETE", "/templates/tpl_1/like"],
  ["getLikeStatus", (api) => api.templates.getLikeStatus("tpl_1"), "GET", "/templates/tpl_1/like"],
  ["generatePersona", (api) => api.templates.generatePersona({ prompt: "p" }), "POST", "/templates/generate", json({ prompt: "p" })],
  ["getGenerationStatus", (api) => api.templates.getGenerationStatus("gen_1"), "GET", "/templates/generate/gen_1"],
  ["captureFromAgent", (api) => api.templates.captureFromAgent("agt_1", { name: "C" }), "POST", "/templates/from-agent/agt_1", json({ name: "C" })],
  ["browseDetail", (api) => api.templates.browseDetail("tpl_1"), "GET", "/templates/browse/tpl_1"],
  ["browseDetail refuses a .. template", (api) => api.templates.browseDetail(".."), "GET", null],
];

describe("agents requests", () => requestTable(agents));
describe("ai requests", () => requestTable(ai));
describe("chat requests", () => requestTable(chat));
describe("templates requests", () => requestTable(templates));
