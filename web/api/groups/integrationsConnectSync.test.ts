// @vitest-environment node
import { describe } from "vitest";
import { json, requestTable, text, type RequestRow } from "./requestTable";

const integrations: RequestRow[] = [
  ["listScopedInstalls always sends both keys", (api) => api.integrations.listScopedInstalls("team", ""), "GET", "/integrations/scoped?scope=team&scopeId="],
  ["installScoped", (api) => api.integrations.installScoped({ integrationId: "slack", scope: "org" }), "POST", "/integrations/scoped", json({ integrationId: "slack", scope: "org" })],
  ["getScopedInstall", (api) => api.integrations.getScopedInstall("ins 1", "project", "p 1"), "GET", "/integrations/scoped/ins%201?scope=project&scopeId=p+1"],
  ["updateScopedInstall", (api) => api.integrations.updateScopedInstall("ins_1", { config: { a: 1 } }), "PATCH", "/integrations/scoped/ins_1", json({ config: { a: 1 } })],
  ["removeScopedInstall", (api) => api.integrations.removeScopedInstall("ins_1", "org", "o1"), "DELETE", "/integrations/scoped/ins_1?scope=org&scopeId=o1"],
  ["reinstallScoped", (api) => api.integrations.reinstallScoped("ins_1", "org", "o1"), "POST", "/integrations/scoped/ins_1/reinstall", json({ scope: "org", scopeId: "o1" })],
  ["listIntegrations without options", (api) => api.integrations.listIntegrations("agt_1"), "GET", "/integrations/agents/agt_1"],
  ["listIntegrations with includeInherited", (api) => api.integrations.listIntegrations("agt_1", { includeInherited: true }), "GET", "/integrations/agents/agt_1?includeInherited=true"],
  ["listIntegrations with both flags", (api) => api.integrations.listIntegrations("agt_1", { effective: true, includeInherited: true }), "GET", "/integrations/agents/agt_1?includeInherited=true&effective=true"],
  [
    "installIntegration",
    (api) => api.integrations.installIntegration("agt_1", { integrationId: "github", version: "2", config: { org: "z" } }),
    "POST",
    "/integrations/agents/agt_1",
    json({ integrationId: "github", version: "2", config: { org: "z" } }),
  ],
  ["getIntegrationConfig", (api) => api.integrations.getIntegrationConfig("agt_1", "github"), "GET", "/integrations/agents/agt_1/github/config"],
  ["updateIntegration", (api) => api.integrations.updateIntegration("agt_1", "github", { config: { org: "y" } }), "PATCH", "/integrations/agents/agt_1/github", json({ config: { org: "y" } })],
  ["removeIntegration", (api) => api.integrations.removeIntegration("agt_1", "github"), "DELETE", "/integrations/agents/agt_1/github"],
  ["reinstallIntegration", (api) => api.integrations.reinstallIntegration("agt_1", "github"), "POST", "/integrations/agents/agt_1/github/reinstall"],
  ["an integration id with a slash stays one segment", (api) => api.integrations.removeIntegration("agt_1", "gh/x"), "DELETE", "/integrations/agents/agt_1/gh%2Fx"],
  ["removeIntegration refuses a .. integration", (api) => api.integrations.removeIntegration("agt_1", ".."), "DELETE", null],
  ["getRegistry", (api) => api.integrations.getRegistry(), "GET", "/integrations/registry"],
  ["triggerSync", (api) => api.integrations.triggerSync("agt_1"), "POST", "/integrations/sync/trigger", json({ agentId: "agt_1" })],
  ["getDiscordGuildChannels", (api) => api.integrations.getDiscordGuildChannels("g/1"), "GET", "/discord/guilds/g%2F1/channels"],
  ["listMobileNumbers", (api) => api.integrations.listMobileNumbers(), "GET", "/mobile/numbers"],
  ["searchMobileNumbers without anything keeps the bare ?", (api) => api.integrations.searchMobileNumbers(), "GET", "/mobile/numbers/search?"],
  ["searchMobileNumbers", (api) => api.integrations.searchMobileNumbers("US", "555 1"), "GET", "/mobile/numbers/search?country=US&query=555+1"],
  ["assignMobileNumber", (api) => api.integrations.assignMobileNumber("agt_1", "+15550001", "US"), "POST", "/mobile/numbers/assign", json({ agentId: "agt_1", phoneNumber: "+15550001", countryCode: "US" })],
  ["releaseMobileNumber", (api) => api.integrations.releaseMobileNumber("agt_1"), "POST", "/mobile/numbers/release", json({ agentId: "agt_1" })],
  ["getMobileNumber encodes the id as a URI component", (api) => api.integrations.getMobileNumber("agt 1"), "GET", "/mobile/numbers?agentId=agt%201"],
  ["disconnectGoogle without an address", (api) => api.integrations.disconnectGoogle("agt_1"), "DELETE", "/google/agents/agt_1/account"],
  ["disconnectGoogle with an address", (api) => api.integrations.disconnectGoogle("agt_1", "a+b@c.d"), "DELETE", "/google/agents/agt_1/account?email=a%2Bb%40c.d"],
  ["getAtlassianSites", (api) => api.integrations.getAtlassianSites("agt_1"), "GET", "/atlassian/agents/agt_1/sites"],
  ["selectAtlassianSite", (api) => api.integrations.selectAtlassianSite("agt_1", "cloud-1"), "PUT", "/atlassian/agents/agt_1/sites", json({ cloudId: "cloud-1" })],
  ["listSlackChannels", (api) => api.integrations.listSlackChannels("agt_1"), "GET", "/slack/agents/agt_1/channels"],
  ["sendSlackMessage", (api) => api.integrations.sendSlackMessage("agt_1", "#ops", "hi"), "POST", "/slack/agents/agt_1/send", json({ channel: "#ops", text: "hi" })],
];

const connect: RequestRow[] = [
  ["listConnections with an empty filter", (api) => api.connect.listConnections({}), "GET", "/connect/connections"],
  ["listConnections sends a false includeInherited", (api) => api.connect.listConnections({ scope: "org", includeInherited: false }), "GET", "/connect/connections?scope=org&includeInherited=false"],
  ["listConnections sends an empty scope", (api) => api.connect.listConnections({ scope: "", provider: "github" }), "GET", "/connect/connections?scope=&provider=github"],
  ["getConnection", (api) => api.connect.getConnection("con_1"), "GET", "/connect/connections/con_1"],
  ["patchConnection", (api) => api.connect.patchConnection("con_1", { scope: "team:t1" }), "PATCH", "/connect/connections/con_1", json({ scope: "team:t1" })],
  ["deleteConnection", (api) => api.connect.deleteConnection("con/1"), "DELETE", "/connect/connections/con%2F1"],
  ["deleteConnection refuses ..", (api) => api.connect.deleteConnection(".."), "DELETE", null],
  ["listChannels leaves out a false includeDeactivating", (api) => api.connect.listChannels({ includeDeactivating: false }), "GET", "/connect/channels"],
  [
    "listChannels with every key",
    (api) => api.connect.listChannels({ includeDeactivating: true, connectionProvider: "slack", type: "chat", includeInherited: true, scope: "org" }),
    "GET",
    "/connect/channels?scope=org&includeInherited=true&type=chat&connectionProvider=slack&includeDeactivating=true",
  ],
  ["createChannel", (api) => api.connect.createChannel({ type: "chat" }), "POST", "/connect/channels", json({ type: "chat" })],
  ["deleteChannel", (api) => api.connect.deleteChannel("ch_1"), "DELETE", "/connect/channels/ch_1"],
  [
    "previewCustomConnection",
    (api) => api.connect.previewCustomConnection({ scope: "org", manifestRepo: "acme/tools", manifestPath: "zelm-integration.yaml", manifestRef: "main" }),
    "POST",
    "/connect/connections/custom/preview",
    json({ scope: "org", manifestRepo: "acme/tools", manifestPath: "zelm-integration.yaml", manifestRef: "main" }),
  ],
  ["createCustomConnection", (api) => api.connect.createCustomConnection({ manifestRepo: "acme/tools" }), "POST", "/connect/connections/custom", json({ manifestRepo: "acme/tools" })],
  ["refreshCustomConnection", (api) => api.connect.refreshCustomConnection("con_1"), "POST", "/connect/connections/con_1/refresh-manifest"],
  ["editCustomConnectionCredentials", (api) => api.connect.editCustomConnectionCredentials("con_1", { apiKey: "k" }), "PUT", "/connect/connections/con_1/credentials", json({ apiKey: "k" })],
  ["purchaseMobileConnection", (api) => api.connect.purchaseMobileConnection({ country: "US" }), "POST", "/connect/connections/mobile/purchase", json({ country: "US" })],
];

const sync: RequestRow[] = [
  ["listAgents", (api) => api.sync.listAgents(), "GET", "/sync/agents"],
  ["listFiles", (api) => api.sync.listFiles("agt_1"), "GET", "/sync/agents/agt_1/files"],
  ["listFiles with options", (api) => api.sync.listFiles("agt_1", { prefix: "notes/", storageClass: "STANDARD" }), "GET", "/sync/agents/agt_1/files?prefix=notes%2F&storageClass=STANDARD"],
  ["getFile keeps the slash of a file path", (api) => api.sync.getFile("agt_1", "notes/todo.md"), "GET", "/sync/agents/agt_1/files/notes/todo.md"],
  ["getFile encodes each piece", (api) => api.sync.getFile("agt_1", "notes/a?b#c.md"), "GET", "/sync/agents/agt_1/files/notes/a%3Fb%23c.md"],
  ["getFile refuses an agent-written .. path", (api) => api.sync.getFile("agt_1", "../agt_2/secrets.md"), "GET", null],
  ["getFileVersions", (api) => api.sync.getFileVersions("agt_1", "notes/todo.md"), "GET", "/sync/agents/agt_1/files/notes/todo.md/versions"],
  ["updateFile sends the text itself", (api) => api.sync.updateFile("agt_1", "notes/todo.md", "# Todo\n- ship"), "PUT", "/sync/agents/agt_1/files/notes/todo.md", text("# Todo\n- ship")],
  ["updateFile refuses a . piece", (api) => api.sync.updateFile("agt_1", "./todo.md", "x"), "PUT", null],
  ["deleteFile", (api) => api.sync.deleteFile("agt_1", "a.txt"), "DELETE", "/sync/agents/agt_1/files/a.txt"],
  ["createFolder", (api) => api.sync.createFolder("agt_1", "notes/2026"), "POST", "/sync/agents/agt_1/folders", json({ path: "notes/2026" })],
  ["deleteFolder encodes a space as %20", (api) => api.sync.deleteFolder("agt_1", "my notes/old"), "DELETE", "/sync/agents/agt_1/folders/my%20notes/old"],
  ["move", (api) => api.sync.move("agt_1", "a.md", "b/a.md"), "POST", "/sync/agents/agt_1/move", json({ from: "a.md", to: "b/a.md" })],
  ["getFolderDownload", (api) => api.sync.getFolderDownload("agt_1", "notes"), "GET", "/sync/agents/agt_1/folder-download/notes"],
  ["presign", (api) => api.sync.presign("agt_1", [{ path: "a.bin", size: 4 }]), "POST", "/sync/agents/agt_1/presign", json({ files: [{ path: "a.bin", size: 4 }] })],
  ["getStats", (api) => api.sync.getStats("agt_1"), "GET", "/sync/agents/agt_1/stats"],
  ["listSessions", (api) => api.sync.listSessions("agt_1"), "GET", "/sync/agents/agt_1/sessions"],
  ["getSession", (api) => api.sync.getSession("agt_1", "s/1"), "GET", "/sync/agents/agt_1/sessions/s%2F1"],
  ["getReconstructBundle", (api) => api.sync.getReconstructBundle("agt_1", "full"), "POST", "/sync/agents/agt_1/reconstruct", json({ mode: "full" })],
  ["an agent id with a slash stays one segment", (api) => api.sync.listFiles("a/b"), "GET", "/sync/agents/a%2Fb/files"],
];

const support: RequestRow[] = [
  ["getConfig", (api) => api.support.getConfig(), "GET", "/support/config"],
  ["updateConfig", (api) => api.support.updateConfig({ enabled: true }), "PUT", "/support/config", json({ enabled: true })],
  ["listConversations", (api) => api.support.listConversations(), "GET", "/support/conversations"],
];

const remote: RequestRow[] = [
  ["listSessions", (api) => api.remote.listSessions(), "GET", "/remote/sessions"],
  ["openTerminal", (api) => api.remote.openTerminal("agt_1"), "POST", "/remote/terminal", json({ agentId: "agt_1" })],
  ["claimSession", (api) => api.remote.claimSession("rs 1"), "POST", "/remote/sessions/rs%201/claim"],
  ["completeSession", (api) => api.remote.completeSession("rs_1"), "POST", "/remote/sessions/rs_1/complete"],
];

const notifications: RequestRow[] = [
  ["getPreferences", (api) => api.notifications.getPreferences(), "GET", "/notifications/preferences"],
  ["updatePreferences", (api) => api.notifications.updatePreferences({ email: false }), "PUT", "/notifications/preferences", json({ email: false })],
  ["getHistory without options", (api) => api.notifications.getHistory(), "GET", "/notifications/history"],
  ["getHistory", (api) => api.notifications.getHistory({ cursor: "c 2", limit: 20 }), "GET", "/notifications/history?limit=20&cursor=c+2"],
];

describe("integrations requests", () => requestTable(integrations));
describe("connect requests", () => requestTable(connect));
describe("sync requests", () => requestTable(sync));
describe("support requests", () => requestTable(support));
describe("remote requests", () => requestTable(remote));
describe("notifications requests", () => requestTable(notifications));
