// Agents, their life cycle and avatars, presence, the organisation's model
// policy, the model catalogue and agent templates.

import { ok, fail } from "../lib/router.js";
import { tokenOrgId } from "../lib/tokens.js";
import { daysAgo, newId, notFound, nowIso, pick, storedName } from "./shared/records.js";

function agent(fields) {
  return {
    statusReason: null,
    runtime: "halvard",
    instanceSpec: null,
    defaultModel: "claude-opus-4-8",
    avatarUrl: null,
    voiceConfig: { voiceId: "EXAVITQu4vr4xnSDxMaL", ttsModel: "elevenlabs-turbo", enabled: false },
    setupComplete: true,
    llmConfigured: true,
    templateKey: null,
    cliVersion: null,
    includedIntegrations: ["zelm"],
    ...fields,
  };
}

function seedAgents() {
  return [
    agent({
      agentId: "agt_atlas7k2m",
      name: "Atlas",
      status: "running",
      hostingType: "managed",
      // The one agent with voice on, so the Call button can be reached.
      voiceConfig: { voiceId: "EXAVITQu4vr4xnSDxMaL", ttsModel: "elevenlabs-turbo", enabled: true },
      instanceSpec: { type: "small" },
      templateKey: "research-analyst",
      connectionStatus: { lastSeen: daysAgo(0, 0) },
      createdAt: daysAgo(42),
      updatedAt: daysAgo(1),
    }),
    agent({
      agentId: "agt_juniper3q",
      name: "Juniper",
      status: "running",
      hostingType: "self-hosted",
      runtime: "mirvane",
      defaultModel: "gpt-5.4",
      cliVersion: "2.14.1",
      connectionStatus: { lastSeen: daysAgo(0, 0) },
      createdAt: daysAgo(30),
      updatedAt: daysAgo(3),
    }),
    agent({
      agentId: "agt_ledger9x",
      name: "Ledger",
      status: "stopped",
      hostingType: "managed",
      instanceSpec: { type: "medium" },
      defaultModel: "claude-sonnet-4-6",
      templateKey: "bookkeeper",
      connectionStatus: { lastSeen: daysAgo(2, 5) },
      createdAt: daysAgo(12),
      updatedAt: daysAgo(2),
    }),
  ];
}

// More agents, so the overview pages have a full grid, a "See all" link and
// managed agents beyond the plan's allocation.
function seedMoreAgents() {
  return [
    agent({
      agentId: "agt_quill5pr",
      name: "Quill",
      status: "stopped",
      hostingType: "self-hosted",
      defaultModel: "openai/gpt-4o",
      connectionStatus: { lastSeen: daysAgo(0, 3) },
      createdAt: daysAgo(9),
      updatedAt: daysAgo(1),
    }),
    agent({
      agentId: "agt_harbor2w",
      name: "Harbor",
      status: "running",
      hostingType: "managed",
      instanceSpec: { type: "small" },
      connectionStatus: { lastSeen: daysAgo(1, 2) },
      createdAt: daysAgo(7),
      updatedAt: daysAgo(1),
    }),
    agent({
      agentId: "agt_orbit8ne",
      name: "Orbit",
      status: "pending",
      hostingType: "self-hosted",
      defaultModel: null,
      llmConfigured: false,
      connectionStatus: { lastSeen: null },
      createdAt: daysAgo(2),
      updatedAt: daysAgo(2),
    }),
    agent({
      agentId: "agt_vega4tt",
      name: "Vega",
      status: "running",
      hostingType: "managed",
      instanceSpec: { type: "large" },
      defaultModel: "gemini-3.1-pro-preview",
      connectionStatus: { lastSeen: daysAgo(0, 0) },
      createdAt: daysAgo(1),
      updatedAt: daysAgo(0),
    }),
  ];
}

// The organisations' own agents; the lists above are the personal workspace's.
function seedOrgAgents() {
  return {
    org_acme: [
      agent({
        agentId: "agt_beacon6rd",
        name: "Beacon",
        status: "running",
        hostingType: "managed",
        instanceSpec: { type: "small" },
        templateKey: "support-desk",
        connectionStatus: { lastSeen: daysAgo(0, 0) },
        createdAt: daysAgo(20),
        updatedAt: daysAgo(1),
      }),
      agent({
        agentId: "agt_relay5kc",
        name: "Relay",
        status: "running",
        hostingType: "self-hosted",
        runtime: "mirvane",
        defaultModel: "gpt-5.4",
        connectionStatus: { lastSeen: daysAgo(0, 6) },
        createdAt: daysAgo(15),
        updatedAt: daysAgo(4),
      }),
    ],
    org_initech: [
      agent({
        agentId: "agt_milton1tp",
        name: "Milton",
        status: "stopped",
        hostingType: "managed",
        instanceSpec: { type: "small" },
        connectionStatus: { lastSeen: daysAgo(9, 0) },
        createdAt: daysAgo(90),
        updatedAt: daysAgo(9),
      }),
    ],
  };
}

const MODELS = [
  ["claude-opus-4-8", "anthropic", "Claude Opus 4.8", "Most capable model for complex, long-running work.", 15, 75],
  ["claude-sonnet-4-6", "anthropic", "Claude Sonnet 4.6", "Balanced speed and intelligence.", 3, 15],
  ["claude-haiku-4-5", "anthropic", "Claude Haiku 4.5", "Fast and inexpensive.", 1, 5],
  ["gpt-5.4", "openai", "GPT-5.4", "General-purpose flagship model.", 5, 20],
  ["gpt-5.4-mini", "openai", "GPT-5.4 mini", "Smaller, faster GPT-5.4.", 0.6, 2.4],
  ["o3", "openai", "o3", "Reasoning model for hard problems.", 2, 8],
  ["gemini-3.1-pro-preview", "google", "Gemini 3.1 Pro", "Long-context multimodal model.", 2.5, 15],
  ["gemini-2.5-flash", "google", "Gemini 2.5 Flash", "Low-latency multimodal model.", 0.3, 2.5],
  ["deepseek-reasoner", "deepseek", "DeepSeek Reasoner", "Open-weights reasoning model.", 0.55, 2.19],
  ["mistral-large-latest", "mistral", "Mistral Large", "Mistral's largest model.", 2, 6],
  ["grok-4", "xai", "Grok 4", "xAI's flagship model.", 3, 15],
  ["glm-5.1", "zhipu", "GLM-5.1", "Zhipu's general model.", 0.6, 2.2],
  ["MiniMax-M2.7", "minimax", "MiniMax M2.7", "Agentic model with long context.", 0.3, 1.2],
  ["text-embedding-3-small", "openai", "Text Embedding 3 Small", "Embeddings.", 0.02, null],
].map(([modelId, provider, name, description, input, output]) => ({
  modelId,
  provider,
  name,
  description,
  pricing: output === null ? { input } : { input, output },
}));

function template(templateKey, name, category, description, tags, extra = {}) {
  return {
    templateId: `tpl_${templateKey.replace(/-/g, "")}`,
    templateKey,
    name,
    description,
    category,
    tags,
    agentConfig: { avatarUrl: null, defaultAgentName: name.split(" ")[0], voiceId: null },
    authorName: "Zelm",
    installCount: 0,
    likeCount: 0,
    latestVersion: 1,
    updatedAt: daysAgo(20),
    personaFiles: ["SOUL.md", "IDENTITY.md"],
    ...extra,
  };
}

function seedTemplates() {
  return {
    mine: [template("bookkeeper", "Bookkeeper", "analyst", "Reconciles accounts and prepares monthly reports.", ["finance"], { authorName: "You", latestVersion: 3 })],
    catalogue: [
      template("research-analyst", "Research Analyst", "analyst", "Digs through sources and writes cited briefs.", ["research", "writing"], { installCount: 1840, likeCount: 312 }),
      template("support-desk", "Support Desk", "support", "Answers customer questions from your knowledge base.", ["support", "email"], { installCount: 1210, likeCount: 201 }),
      template("sales-scout", "Sales Scout", "sales", "Qualifies leads and drafts outreach.", ["sales", "crm"], { installCount: 760, likeCount: 98 }),
      template("code-reviewer", "Code Reviewer", "developer", "Reviews pull requests and suggests fixes.", ["github", "code"], { installCount: 2290, likeCount: 455 }),
      template("study-buddy", "Study Buddy", "educator", "Explains topics and quizzes you.", ["learning"], { installCount: 420, likeCount: 77 }),
    ],
    liked: [],
  };
}

const PAGE = 50;

/** Every agent the stand-in holds, the personal workspace's and the organisations'. */
export function allAgents(state) {
  const perOrg = state.has("orgAgents") ? Object.values(state.get("orgAgents")) : [];
  return [state.get("agents"), ...perOrg].flat();
}

export function register(router, state) {
  state.define("agents", () => [...seedAgents(), ...seedMoreAgents()], { empty: () => [] });
  state.define("orgAgents", seedOrgAgents, { empty: () => ({}) });
  state.define("agentsOnline", () => ["agt_atlas7k2m", "agt_juniper3q", "agt_vega4tt", "agt_beacon6rd"], { empty: () => [] });
  state.define("modelPolicy", () => ({ approvedModels: null }), { empty: () => ({ approvedModels: null }) });
  // A newcomer has made no template of their own and liked none; the catalogue is everyone's.
  state.define("templates", seedTemplates, { empty: () => ({ ...seedTemplates(), mine: [], liked: [] }) });

  const agents = () => state.get("agents");
  /** The agents of the workspace the bearer acts in: its organisation's, or the personal ones. */
  const scopeAgents = (token) => {
    const orgId = tokenOrgId(token);
    if (!orgId) return agents();
    const perOrg = state.get("orgAgents");
    return (perOrg[orgId] ??= []);
  };
  // Ids are unique across workspaces, so a lookup by id needs no scope.
  const find = (agentId) => allAgents(state).find((a) => a.agentId === agentId);
  const withAgent = (handler) => (ctx) => {
    const found = find(ctx.params.agentId);
    return found ? handler(found, ctx) : notFound("Agent");
  };
  const touch = (a, changes) => Object.assign(a, changes, { updatedAt: nowIso() });

  router.get("/agents/list", ({ query, token }) => {
    const listed = scopeAgents(token);
    return ok({ agents: query.get("includeDeleted") === "true" ? listed : listed.filter((a) => a.status !== "deleted") });
  });
  router.get("/agents/online", () => ok({ agents: state.get("agentsOnline") }));
  router.get("/agents/:agentId", withAgent((a) => ok(a)));

  router.post("/agents/create", ({ body, token }) => {
    if (!body?.name || !String(body.name).trim()) return fail(400, "Agent name is required");
    const managed = body.hostingType === "managed";
    const created = agent({
      agentId: newId("agt"),
      name: storedName(body.name),
      status: managed ? "provisioning" : "pending",
      hostingType: managed ? "managed" : "self-hosted",
      runtime: body.runtime ?? "halvard",
      instanceSpec: managed ? (body.instanceSpec ?? { type: "small" }) : null,
      defaultModel: body.defaultModel ?? null,
      setupComplete: false,
      llmConfigured: false,
      includedIntegrations: ["zelm"],
      connectionStatus: { lastSeen: null },
      createdAt: nowIso(),
      updatedAt: nowIso(),
    });
    scopeAgents(token).push(created);
    return ok({ agentId: created.agentId }, 201);
  });

  router.patch("/agents/:agentId", withAgent((a, { body }) => {
    const { agentId: _id, createdAt: _c, ...patch } = body ?? {};
    return ok(touch(a, patch));
  }));

  router.delete("/agents/:agentId", withAgent((a) => {
    touch(a, { status: "deleted" });
    state.set("agentsOnline", state.get("agentsOnline").filter((id) => id !== a.agentId));
    return ok({ deleted: true });
  }));

  const lifecycle = { start: "running", stop: "stopped", reboot: "running", restart: "running", recreate: "provisioning" };
  for (const [action, status] of Object.entries(lifecycle)) {
    router.post(`/agents/:agentId/${action}`, withAgent((a) => {
      if (a.status === "deleted") return fail(409, "Agent has been deleted");
      return ok(touch(a, { status, statusReason: null }));
    }));
  }

  router.post("/agents/:agentId/avatar/presign", withAgent((a, { body }) => {
    if (!["image/png", "image/jpeg", "image/webp"].includes(body?.mimeType)) return fail(400, "Unsupported image type");
    const s3Key = `avatars/${a.agentId}/${newId("img")}`;
    return ok({ uploadUrl: state.objects.presignUpload(s3Key, { requiredHeaders: { "Content-Type": body.mimeType } }), s3Key });
  }));

  router.post("/agents/:agentId/avatar", withAgent((a, { body }) => {
    if (!body?.s3Key || !state.objects.get(body.s3Key)) return fail(400, "Avatar upload not found");
    return ok(touch(a, { avatarUrl: state.objects.presignDownload(body.s3Key) }));
  }));

  router.post("/agents/:agentId/avatar/generate", withAgent((a, { body }) => {
    if (!body?.prompt) return fail(400, "A prompt is required");
    const key = `avatars/${a.agentId}/${newId("gen")}.svg`;
    const initial = a.name.slice(0, 1).toUpperCase();
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><rect width="64" height="64" rx="32" fill="#6d5dfc"/><text x="32" y="42" font-size="28" text-anchor="middle" fill="#fff">${initial}</text></svg>`;
    state.objects.put(key, svg, "image/svg+xml");
    return ok(touch(a, { avatarUrl: state.objects.presignDownload(key) }));
  }));

  router.get("/agents/model-policy", () => ok(state.get("modelPolicy")));
  router.put("/agents/model-policy", ({ body }) => {
    if (!Array.isArray(body?.approvedModels)) return fail(400, "approvedModels must be a list");
    state.set("modelPolicy", { approvedModels: body.approvedModels });
    return ok(state.get("modelPolicy"));
  });
  router.delete("/agents/model-policy", () => {
    state.set("modelPolicy", { approvedModels: null });
    return ok({ cleared: true });
  });

  router.get("/ai/models", () => ok({ models: MODELS }));

  router.get("/templates/list", () => ok({ templates: state.get("templates").mine }));
  router.get("/templates/browse", ({ query }) => {
    const { catalogue } = state.get("templates");
    const q = (query.get("q") ?? "").toLowerCase();
    const category = query.get("category");
    const tags = (query.get("tags") ?? "").split(",").filter(Boolean);
    let list = catalogue.filter(
      (t) =>
        (!q || `${t.name} ${t.description}`.toLowerCase().includes(q)) &&
        (!category || t.category === category) &&
        tags.every((tag) => t.tags.includes(tag)),
    );
    if (query.get("sort") === "popular") list = [...list].sort((a, b) => b.installCount - a.installCount);
    const start = Number(query.get("cursor") ?? 0) || 0;
    const limit = Number(query.get("limit") ?? PAGE) || PAGE;
    const page = list.slice(start, start + limit);
    const next = start + limit < list.length ? String(start + limit) : null;
    return ok({ templates: page, cursor: next });
  });
  router.get("/templates/browse/:templateId", ({ params }) => {
    const { catalogue, liked } = state.get("templates");
    const found = catalogue.find((t) => t.templateId === params.templateId || t.templateKey === params.templateId);
    return found ? ok({ template: found, liked: liked.includes(found.templateId) }) : notFound("Template");
  });

  router.post("/chat/attachments/presign", ({ body }) => {
    if (!Array.isArray(body?.files) || body.files.length === 0) return fail(400, "files must be a non-empty list");
    const attachments = body.files.map((file) => {
      const id = newId("att");
      const s3Key = `attachments/${id}/${String(file.filename ?? "file")}`;
      return {
        id,
        filename: file.filename,
        mimeType: file.mimeType,
        size: file.size,
        s3Key,
        uploadUrl: state.objects.presignUpload(s3Key),
        downloadUrl: state.objects.presignDownload(s3Key),
      };
    });
    return ok({ attachments });
  });

  router.get("/agents/:agentId/online", withAgent((a) => ok({ online: state.get("agentsOnline").includes(a.agentId) })));
  router.get("/agents/model-policy/affected", () => {
    const approved = state.get("modelPolicy").approvedModels;
    const affected = approved ? agents().filter((a) => a.defaultModel && !approved.includes(a.defaultModel)) : [];
    return ok({ agents: affected.map((a) => pick(a, ["agentId", "name", "defaultModel"])) });
  });
}
