// @vitest-environment node
import { describe } from "vitest";
import { json, requestTable, type RequestRow } from "./requestTable";

const agentScope = { scope: "agent", scopeId: "agt_1" };
const secret = { ...agentScope, secretId: "sec_1" };

const secrets: RequestRow[] = [
  ["listScopes", (api) => api.secrets.listScopes(), "GET", "/secrets/scopes"],
  ["listSecrets", (api) => api.secrets.listSecrets(agentScope), "GET", "/secrets/agent/agt_1"],
  ["listSecrets with a filter", (api) => api.secrets.listSecrets({ ...agentScope, filter: { fieldKey: "pass word", category: "login" } }), "GET", "/secrets/agent/agt_1?category=login&fieldKey=pass+word"],
  ["getSecret", (api) => api.secrets.getSecret(secret), "GET", "/secrets/agent/agt_1/sec_1"],
  [
    "createSecret leaves scope and scopeId out of the body",
    (api) => api.secrets.createSecret({ ...agentScope, name: "GitHub", category: "login" }),
    "POST",
    "/secrets/agent/agt_1",
    json({ name: "GitHub", category: "login" }),
  ],
  ["updateSecretMetadata", (api) => api.secrets.updateSecretMetadata({ ...secret, name: "GH" }), "PATCH", "/secrets/agent/agt_1/sec_1", json({ name: "GH" })],
  [
    "setField",
    (api) => api.secrets.setField({ ...secret, key: "password", type: "text", value: "s3cret" }),
    "POST",
    "/secrets/agent/agt_1/sec_1/fields",
    json({ key: "password", type: "text", value: "s3cret" }),
  ],
  ["removeField", (api) => api.secrets.removeField({ ...secret, fieldKey: "api/key" }), "DELETE", "/secrets/agent/agt_1/sec_1/fields/api%2Fkey"],
  ["deleteSecret", (api) => api.secrets.deleteSecret(secret), "DELETE", "/secrets/agent/agt_1/sec_1"],
  ["getHistory", (api) => api.secrets.getHistory({ ...secret, limit: 25 }), "GET", "/secrets/agent/agt_1/sec_1/history?limit=25"],
  ["getHistory with a cursor", (api) => api.secrets.getHistory({ ...secret, cursor: "n/2" }), "GET", "/secrets/agent/agt_1/sec_1/history?cursor=n%2F2"],
  ["a scope id with a slash stays one segment", (api) => api.secrets.listSecrets({ scope: "team", scopeId: "t/1" }), "GET", "/secrets/team/t%2F1"],
  ["getSecret refuses a .. secret", (api) => api.secrets.getSecret({ ...agentScope, secretId: ".." }), "GET", null],
  ["listSecrets refuses an empty scope id", (api) => api.secrets.listSecrets({ scope: "agent", scopeId: "" }), "GET", null],
];

const knowledge: RequestRow[] = [
  ["the organisation ignores the id", (api) => api.knowledge.getProfile("org", "ignored/.."), "GET", "/org/profile"],
  ["a team encodes its id", (api) => api.knowledge.getProfile("team", "t 1"), "GET", "/org/teams/t%201/profile"],
  ["any other scope goes to the project prefix", (api) => api.knowledge.getProfile("agent", "agt_1"), "GET", "/org/projects/agt_1/profile"],
  ["a .. team id is refused", (api) => api.knowledge.getProfile("team", ".."), "GET", null],
  ["updateProfile", (api) => api.knowledge.updateProfile("project", "p1", { summary: "s" }), "PUT", "/org/projects/p1/profile", json({ summary: "s" })],
  ["listDocs", (api) => api.knowledge.listDocs("org", ""), "GET", "/org/files"],
  ["listDocs with a page", (api) => api.knowledge.listDocs("team", "t1", { limit: 50, cursor: "x" }), "GET", "/org/teams/t1/files?limit=50&cursor=x"],
  [
    "getDocUploadUrl",
    (api) => api.knowledge.getDocUploadUrl("team", "t1", { fileName: "faq.md", contentType: "text/markdown", message: "First" }),
    "POST",
    "/org/teams/t1/files",
    json({ fileName: "faq.md", contentType: "text/markdown", message: "First" }),
  ],
  ["getDocDownloadUrl keeps folders, encodes each piece", (api) => api.knowledge.getDocDownloadUrl("team", "t1", "guides/on boarding.md"), "GET", "/org/teams/t1/files/guides/on%20boarding.md"],
  ["deleteDoc", (api) => api.knowledge.deleteDoc("org", "", "faq.md"), "DELETE", "/org/files/faq.md"],
  ["deleteDoc refuses a climbing path", (api) => api.knowledge.deleteDoc("org", "", "guides/../../teams"), "DELETE", null],
  ["listRevisions form-encodes the path", (api) => api.knowledge.listRevisions("team", "t1", "guides/on boarding.md"), "GET", "/org/teams/t1/files/revisions?filePath=guides%2Fon+boarding.md"],
  ["getRevisionDownloadUrl", (api) => api.knowledge.getRevisionDownloadUrl("org", "", "faq.md", "v 1"), "GET", "/org/files/revisions/download?filePath=faq.md&versionId=v+1"],
  ["restoreRevision", (api) => api.knowledge.restoreRevision("org", "", { filePath: "faq.md", versionId: "v1" }), "POST", "/org/files/revisions/restore", json({ filePath: "faq.md", versionId: "v1" })],
  ["listScopeFacts", (api) => api.knowledge.listScopeFacts("project", "p1"), "GET", "/org/projects/p1/facts"],
  ["createScopeFact", (api) => api.knowledge.createScopeFact("project", "p1", { text: "Ships in May" }), "POST", "/org/projects/p1/facts", json({ text: "Ships in May" })],
  ["updateScopeFact", (api) => api.knowledge.updateScopeFact("project", "p1", "f/1", { text: "June" }), "PUT", "/org/projects/p1/facts/f%2F1", json({ text: "June" })],
  ["deleteScopeFact", (api) => api.knowledge.deleteScopeFact("org", "", "f1"), "DELETE", "/org/facts/f1"],
  ["knowledgeSearch without options sends no limit", (api) => api.knowledge.knowledgeSearch("team", "t1", "pricing"), "POST", "/knowledge/search", json({ query: "pricing", scopeType: "team", scopeId: "t1" })],
  ["knowledgeSearch with limit 0", (api) => api.knowledge.knowledgeSearch("team", "t1", "pricing", { limit: 0 }), "POST", "/knowledge/search", json({ query: "pricing", scopeType: "team", scopeId: "t1", limit: 0 })],
];

const db = "/database/databases";
const databases: RequestRow[] = [
  ["getStatus", (api) => api.databases.getStatus(), "GET", "/database/status"],
  ["getSettings", (api) => api.databases.getSettings(), "GET", "/database/settings"],
  ["updateSettings", (api) => api.databases.updateSettings({ enabled: true }), "PATCH", "/database/settings", json({ enabled: true })],
  ["listDatabases", (api) => api.databases.listDatabases(), "GET", db],
  ["listCollections", (api) => api.databases.listCollections("main"), "GET", `${db}/main/collections`],
  ["createCollection", (api) => api.databases.createCollection("main", "leads"), "POST", `${db}/main/collections`, json({ name: "leads" })],
  ["dropCollection", (api) => api.databases.dropCollection("main", "leads"), "DELETE", `${db}/main/leads`],
  ["dropCollection refuses ..", (api) => api.databases.dropCollection("main", ".."), "DELETE", null],
  ["getCollectionStats", (api) => api.databases.getCollectionStats("main", "leads"), "GET", `${db}/main/leads/stats`],
  ["getCollectionSchema", (api) => api.databases.getCollectionSchema("main", "a/b"), "GET", `${db}/main/a%2Fb/schema`],
  [
    "listDocuments",
    (api) => api.databases.listDocuments("main", "leads", { cursor: "c", limit: 10, sort: "-createdAt", filter: '{"a":1}' }),
    "GET",
    `${db}/main/leads/documents?filter=%7B%22a%22%3A1%7D&sort=-createdAt&limit=10&cursor=c`,
  ],
  ["getDocument", (api) => api.databases.getDocument("main", "leads", "d1"), "GET", `${db}/main/leads/documents/d1`],
  ["insertDocument", (api) => api.databases.insertDocument("main", "leads", { name: "Ann" }), "POST", `${db}/main/leads/documents`, json({ document: { name: "Ann" } })],
  ["updateDocument", (api) => api.databases.updateDocument("main", "leads", "d1", { $set: { a: 1 } }), "PUT", `${db}/main/leads/documents/d1`, json({ update: { $set: { a: 1 } } })],
  ["deleteDocument", (api) => api.databases.deleteDocument("main", "leads", "d1"), "DELETE", `${db}/main/leads/documents/d1`],
  ["executeAggregate", (api) => api.databases.executeAggregate("main", "leads", [{ $match: {} }]), "POST", `${db}/main/leads/aggregate`, json({ pipeline: [{ $match: {} }] })],
  ["getAuditLog", (api) => api.databases.getAuditLog({ limit: 5, actorType: "agent", toDate: "2026-01-02" }), "GET", "/database/audit-log?actorType=agent&toDate=2026-01-02&limit=5"],
];

const memory: RequestRow[] = [
  ["getStats", (api) => api.memory.getStats("agt_1"), "GET", "/memory/agents/agt_1/stats"],
  ["getGraphData", (api) => api.memory.getGraphData("agt_1"), "GET", "/memory/agents/agt_1/graph"],
  ["getTopicEmbeddingGraph", (api) => api.memory.getTopicEmbeddingGraph("agt_1", "road map"), "GET", "/memory/agents/agt_1/graph/embedding?topic=road+map"],
  ["search without options defaults the limit to 10", (api) => api.memory.search("agt_1", "invoices"), "POST", "/memory/agents/agt_1/search", json({ query: "invoices", limit: 10 })],
  ["search with limit 0 sends 0", (api) => api.memory.search("agt_1", "invoices", { limit: 0 }), "POST", "/memory/agents/agt_1/search", json({ query: "invoices", limit: 0 })],
  ["search with a topic", (api) => api.memory.search("agt_1", "q", { topic: "billing", limit: 3 }), "POST", "/memory/agents/agt_1/search", json({ query: "q", limit: 3, topic: "billing" })],
  ["getKnowledgeTriples", (api) => api.memory.getKnowledgeTriples("agt_1", { subject: "Ann" }), "GET", "/memory/agents/agt_1/knowledge?subject=Ann"],
  ["deleteTriple", (api) => api.memory.deleteTriple("agt_1", "tr_1"), "DELETE", "/memory/agents/agt_1/knowledge/tr_1"],
  ["getTimeline", (api) => api.memory.getTimeline("agt_1", { limit: 20, offset: 40 }), "GET", "/memory/agents/agt_1/timeline?limit=20&offset=40"],
  ["getTimeline without params", (api) => api.memory.getTimeline("agt_1"), "GET", "/memory/agents/agt_1/timeline"],
  ["deleteMemory", (api) => api.memory.deleteMemory("agt_1", "m/1"), "DELETE", "/memory/agents/agt_1/memories/m%2F1"],
  ["deleteMemory refuses ..", (api) => api.memory.deleteMemory("agt_1", ".."), "DELETE", null],
  ["editMemory", (api) => api.memory.editMemory("agt_1", "m1", { content: "x" }), "PATCH", "/memory/agents/agt_1/memories/m1", json({ content: "x" })],
];

describe("secrets requests", () => requestTable(secrets));
describe("knowledge requests", () => requestTable(knowledge));
describe("databases requests", () => requestTable(databases));
describe("memory requests", () => requestTable(memory));
