// Integrations installed on agents with the registry they come from, and the
// organisation's connections to outside providers, custom ones included.
// Installs and removals pass through a transition that the next listing ends,
// so screens see "installing" and "removing" once.

import { ok, fail, raw } from "../lib/router.js";
import { allAgents } from "./agents.js";
import { daysAgo, newId, notFound, nowIso, pick } from "./shared/records.js";

const REGISTRY = [
  {
    id: "zelm", name: "Zelm", icon: null, latest: "1.0.0", author: "Zelm", description: "The platform's own tools.",
    pricing: { type: "free" }, config_schema: [], visibility: "hidden", supported_agents: [],
  },
  {
    id: "memory", name: "Memory", icon: null, latest: "1.0.0", author: "Zelm", description: "Remembers what the agent learns across sessions.",
    pricing: { type: "free" }, config_schema: [], visibility: "hidden", supported_agents: [],
  },
  {
    id: "sync", name: "File sync", icon: null, latest: "1.0.0", author: "Zelm", description: "Keeps the agent's workspace files in sync.",
    pricing: { type: "free" }, config_schema: [], visibility: "hidden", supported_agents: [],
  },
  {
    id: "github", name: "GitHub", icon: null, latest: "2.3.0", author: { name: "Zelm" },
    description: "Read and write repositories, issues and pull requests.", pricing: { type: "free" },
    config_schema: [
      { key: "connection", label: "GitHub account", type: "oauth_connect", required: true },
      { key: "defaultRepo", label: "Default repository", type: "string", required: false, description: "owner/name" },
    ],
    visibility: "public", supported_agents: [],
  },
  {
    id: "web-search", name: "Web Search", icon: null, latest: "1.4.2", author: "Zelm", description: "Search the web and read pages.",
    pricing: { type: "paid", price: 5, currency: "USD", interval: "month" },
    config_schema: [
      { key: "safeSearch", label: "Safe search", type: "boolean", default: true },
      { key: "region", label: "Region", type: "select", select_options: [{ value: "au", label: "Australia" }, { value: "us", label: "United States" }], default: "au" },
      { key: "maxResults", label: "Results per query", type: "number", default: 5 },
    ],
    visibility: "public", supported_agents: [],
  },
  {
    id: "voice-phone", name: "Phone calls", icon: null, latest: "0.9.0", author: "Zelm", description: "Place and answer calls on a mobile number.",
    pricing: { type: "paid", price: 120, currency: "USD", interval: "year" },
    config_schema: [{ key: "apiKey", label: "Provider key", type: "secret", required: true }],
    visibility: "public", supported_agents: ["halvard"],
  },
];

function seedInstalls() {
  const install = (integrationId, version, config, days) => ({
    integrationId, version, config, desiredStatus: "active", actualStatus: "active", errorMessage: null, updatedAt: daysAgo(days),
  });
  return {
    // Atlas runs memory and file sync, so their views have something to show.
    agt_atlas7k2m: [
      install("zelm", "1.0.0", {}, 42),
      install("web-search", "1.4.2", { safeSearch: "true", region: "au", maxResults: "5" }, 20),
      install("memory", "1.0.0", {}, 40),
      install("sync", "1.0.0", {}, 40),
    ],
    agt_juniper3q: [install("zelm", "1.0.0", {}, 30), install("github", "2.3.0", { defaultRepo: "zelmlabs/desktop" }, 9)],
    agt_ledger9x: [install("zelm", "1.0.0", {}, 12)],
  };
}

/** The tenant root's scope key is the empty text; every other scope inherits from it. */
const TENANT_ROOT = "";

function seedConnections() {
  const connection = (connectionId, provider, scope, fields) => ({
    connectionId, provider, status: "active", scope, userLabel: null, connectedAt: daysAgo(15), providerMetadata: {}, ...fields,
  });
  return [
    connection("con_github01", "github", TENANT_ROOT, { displayName: "GitHub", accountIdentifier: "zelmlabs" }),
    connection("con_google01", "google", TENANT_ROOT, { displayName: "Google Workspace", accountIdentifier: "ops@zelm.example", status: "expired" }),
    connection("con_slack01", "slack", "team:team_eng", { displayName: "Slack", accountIdentifier: "zelm-eng.slack.com", userLabel: "Eng Slack" }),
    connection("con_weather1", "custom", TENANT_ROOT, {
      displayName: "Weather API",
      accountIdentifier: "weather-prod",
      userLabel: "Weather (prod)",
      providerMetadata: {
        manifestRepo: "https://github.com/zelm-examples/weather-connect",
        manifestPath: "connect/weather/zelm-integration.yaml",
        manifestRef: "main",
        manifestCommit: "9c1d2e3f4a5b6c7d8e9f00112233445566778899",
      },
      credentialKeys: ["apiKey"],
    }),
    connection("con_mobile01", "mobile", TENANT_ROOT, {
      displayName: "Mobile number", accountIdentifier: "+61 400 000 123", providerMetadata: { totalMonthlyPrice: 4.5 },
    }),
  ];
}

/**
 * Manifests the stand-in "finds" in public repositories, by repository URL and
 * path. A slice, so a test can plant a manifest of its own.
 */
function seedManifests() {
  return {
    "https://github.com/zelm-examples/weather-connect connect/weather/zelm-integration.yaml": {
      sha: "9c1d2e3f4a5b6c7d8e9f00112233445566778899",
      rawYaml:
        "name: Weather API\nversion: 1.2.0\ndescription: Forecasts and current conditions.\nexpected_credentials:\n  - key: apiKey\n    type: secret\n    label: API key\n  - key: units\n    type: string\n    required: false\n    placeholder: metric\n",
      manifest: {
        name: "Weather API",
        version: "1.2.0",
        description: "Forecasts and current conditions.",
        expected_credentials: [
          { key: "apiKey", type: "secret", label: "API key" },
          { key: "units", type: "string", required: false, placeholder: "metric" },
        ],
      },
    },
    "https://github.com/zelm-examples/crm-connect connect/crm/zelm-integration.yaml": {
      sha: "4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e",
      rawYaml:
        "name: CRM\nexpected_credentials:\n  - key: token\n    type: secret\n  - key: baseUrl\n    type: url\n    pattern: https://.+\n  - key: timeout\n    type: number\n    required: false\n  - key: sandbox\n    type: boolean\n  - key: region\n    type: string\n    required: false\n",
      manifest: {
        name: "CRM",
        description: "Contacts and deals.",
        expected_credentials: [
          { key: "token", type: "secret", label: "Access token" },
          { key: "baseUrl", type: "url", label: "Base URL", pattern: "https://.+" },
          { key: "timeout", type: "number", label: "Timeout (s)", required: false },
          { key: "sandbox", type: "boolean", label: "Sandbox" },
          { key: "region", type: "string", label: "Region", required: false },
        ],
      },
    },
  };
}

/** Providers whose consent the OAuth start "completes" at once. */
const OAUTH_PROVIDERS = {
  github: "GitHub", notion: "Notion", google: "Google Workspace", xero: "Xero", atlassian: "Atlassian",
  myob: "MYOB Business", salesforce: "Salesforce", microsoft: "Microsoft 365", slack: "Slack", discord: "Discord",
};

const CONNECTION_FIELDS = ["connectionId", "provider", "status", "scope", "userLabel", "displayName", "accountIdentifier", "connectedAt", "providerMetadata"];

export function register(router, state) {
  state.define("integrationInstalls", seedInstalls, { empty: () => ({}) });
  state.define("connections", seedConnections, { empty: () => [] });
  state.define("manifests", seedManifests);

  const installsOf = (agentId) => (state.get("integrationInstalls")[agentId] ??= []);
  const agentExists = (agentId) => allAgents(state).some((a) => a.agentId === agentId && a.status !== "deleted");
  const withInstalls = (handler) => (ctx) =>
    agentExists(ctx.params.agentId) ? handler(installsOf(ctx.params.agentId), ctx) : notFound("Agent");
  const withInstall = (handler) => withInstalls((installs, ctx) => {
    const install = installs.find((i) => i.integrationId === ctx.params.integrationId && i.desiredStatus === "active");
    return install ? handler(install, installs, ctx) : notFound("Integration");
  });

  router.get("/integrations/registry", () => ok({ integrations: REGISTRY }));

  router.get("/integrations/agents/:agentId", withInstalls((installs, { params }) => {
    const snapshot = installs.map((i) => ({ ...i }));
    // The transition each install showed now completes for the next listing.
    const settled = installs.filter((i) => !(i.desiredStatus === "removed" && i.actualStatus === "removing"));
    for (const i of settled) if (i.desiredStatus === "active" && i.actualStatus === "installing") i.actualStatus = "active";
    state.get("integrationInstalls")[params.agentId] = settled;
    return ok({ integrations: snapshot });
  }));

  router.post("/integrations/agents/:agentId", withInstalls((installs, { body }) => {
    const entry = REGISTRY.find((r) => r.id === body?.integrationId);
    if (!entry) return notFound("Integration");
    if (installs.some((i) => i.integrationId === entry.id && i.desiredStatus === "active")) return fail(409, "Already installed");
    const install = {
      integrationId: entry.id, version: body.version ?? entry.latest, config: body.config ?? {},
      desiredStatus: "active", actualStatus: "installing", errorMessage: null, updatedAt: nowIso(),
    };
    const kept = installs.filter((i) => i.integrationId !== entry.id);
    kept.push(install);
    installs.splice(0, installs.length, ...kept);
    return ok(install, 201);
  }));

  router.patch("/integrations/agents/:agentId/:integrationId", withInstall((install, _installs, { body }) => {
    if (body?.config !== undefined && (typeof body.config !== "object" || body.config === null)) return fail(400, "config must be an object");
    Object.assign(install, pick(body, ["config", "version"]), { updatedAt: nowIso() });
    return ok(install);
  }));

  router.delete("/integrations/agents/:agentId/:integrationId", withInstall((install) => {
    if (install.integrationId === "zelm") return fail(400, "The built-in integration cannot be removed");
    Object.assign(install, { desiredStatus: "removed", actualStatus: "removing", updatedAt: nowIso() });
    return ok(install);
  }));

  router.post("/integrations/agents/:agentId/:integrationId/reinstall", withInstall((install) => {
    Object.assign(install, { actualStatus: "installing", errorMessage: null, updatedAt: nowIso() });
    return ok(install);
  }));

  const connections = () => state.get("connections");
  const view = (c) => pick(c, CONNECTION_FIELDS);
  const withConnection = (handler) => (ctx) => {
    const found = connections().find((c) => c.connectionId === ctx.params.connectionId);
    return found ? handler(found, ctx) : notFound("Connection");
  };
  const withCustom = (handler) => withConnection((c, ctx) => (c.provider === "custom" ? handler(c, ctx) : fail(400, "Not a custom connection")));

  router.get("/connect/connections", ({ query }) => {
    const scope = query.get("scope");
    const inherited = query.get("includeInherited") === "true";
    const provider = query.get("provider");
    const list = connections()
      .filter((c) => !provider || c.provider === provider)
      .flatMap((c) => {
        if (scope === null || c.scope === scope) return [view(c)];
        if (inherited && c.scope === TENANT_ROOT) {
          return [{ ...view(c), inheritedFrom: TENANT_ROOT, inheritedFromDisplayPath: "Organisation" }];
        }
        return [];
      });
    return ok({ connections: list });
  });

  router.patch("/connect/connections/:connectionId", withConnection((c, { body }) => {
    const changes = pick(body, ["scope", "userLabel"]);
    if (changes.scope !== undefined && !/^(|team:.+|project:.+|agent:.+)$/.test(changes.scope)) return fail(400, "Unknown scope");
    Object.assign(c, changes);
    return ok({ connection: view(c) });
  }));

  router.delete("/connect/connections/:connectionId", withConnection((c) => {
    state.set("connections", connections().filter((x) => x !== c));
    return ok({ deleted: true });
  }));

  const resolveManifest = (body) => {
    const repo = String(body?.manifestRepo ?? "").replace(/\.git$/, "").replace(/\/$/, "");
    const path = String(body?.manifestPath ?? "").replace(/^\/+/, "");
    const found = state.get("manifests")[`${repo} ${path}`];
    return found ? { repo, path, ref: body.manifestRef || "main", ...found } : null;
  };

  router.post("/connect/connections/custom/preview", ({ body }) => {
    if (!/^https:\/\/github\.com\/[^/]+\/[^/]+/.test(String(body?.manifestRepo ?? ""))) return fail(400, "manifestRepo must be a public GitHub repository URL");
    const found = resolveManifest(body);
    if (!found) return fail(404, `No zelm-integration.yaml at ${body.manifestPath} in ${body.manifestRepo}`);
    return ok({ manifest: found.manifest, manifestRepo: found.repo, manifestPath: found.path, manifestRef: found.ref, manifestSha: found.sha, rawYaml: found.rawYaml });
  });

  router.post("/connect/connections/custom", ({ body }) => {
    const found = resolveManifest(body);
    if (!found) return fail(404, "Manifest not found");
    if (!body.customName || !String(body.customName).trim()) return fail(400, "customName is required");
    const declared = found.manifest.expected_credentials.map((c) => c.key);
    const credentials = body.credentials ?? {};
    const missing = found.manifest.expected_credentials.filter((c) => c.required !== false && (credentials[c.key] === undefined || credentials[c.key] === ""));
    if (missing.length) return fail(400, `Missing credential ${missing[0].key}`);
    const connection = {
      connectionId: newId("con"), provider: "custom", status: "active", scope: typeof body.scope === "string" ? body.scope : TENANT_ROOT,
      userLabel: body.userLabel ?? null, displayName: String(body.customName).trim(), accountIdentifier: String(body.customName).trim(),
      connectedAt: nowIso(),
      providerMetadata: { manifestRepo: found.repo, manifestPath: found.path, manifestRef: found.ref, manifestCommit: found.sha },
      credentialKeys: Object.keys(credentials).filter((k) => declared.includes(k)),
    };
    connections().push(connection);
    return ok(view(connection), 201);
  });

  router.post("/connect/connections/:connectionId/refresh-manifest", withCustom((c) => {
    const found = resolveManifest(c.providerMetadata);
    if (!found) return fail(404, "Manifest not found");
    c.providerMetadata = { ...c.providerMetadata, manifestCommit: found.sha };
    return ok({ manifest: found.manifest, connection: view(c) });
  }));

  router.put("/connect/connections/:connectionId/credentials", withCustom((c, { body }) => {
    const found = resolveManifest(c.providerMetadata);
    const declared = found ? found.manifest.expected_credentials.map((x) => x.key) : [];
    const given = Object.keys(body?.credentials ?? body ?? {});
    c.credentialKeys = [...new Set([...(c.credentialKeys ?? []), ...given.filter((k) => declared.includes(k))])];
    return ok({ droppedKeys: given.filter((k) => !declared.includes(k)) });
  }));

  // What the system browser opens: consent is granted at once and the browser
  // is sent on to the app's deep link with the flow's nonce.
  router.get("/connect/oauth/start", ({ query }) => {
    const nonce = query.get("nonce");
    const provider = query.get("provider") ?? "";
    const scope = query.get("scope") ?? TENANT_ROOT;
    if (query.get("returnMode") !== "native" || !nonce) return fail(400, "returnMode native and a nonce are required");
    const back = new URLSearchParams({ nonce, provider });
    if (!OAUTH_PROVIDERS[provider]) {
      back.set("status", "error");
      back.set("error", "unknown_provider");
    } else {
      const existing = connections().find((c) => c.provider === provider && c.scope === scope);
      if (existing) Object.assign(existing, { status: "active", connectedAt: nowIso() });
      else {
        connections().push({
          connectionId: newId("con"), provider, status: "active", scope, userLabel: null,
          displayName: OAUTH_PROVIDERS[provider], accountIdentifier: `${provider}-account`, connectedAt: nowIso(), providerMetadata: {},
        });
      }
      back.set("status", "connected");
    }
    return raw(302, { headers: { location: `zelm://connect/callback?${back}` } });
  }, { public: true });
}
