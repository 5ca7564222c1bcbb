import { test, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { startFakePlatform } from "../index.js";

let platform;
const call = async (method, path, body) => {
  const res = await fetch(platform.url + path, {
    method,
    headers: { Authorization: "Bearer tok_test", "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: res.status, body: await res.json() };
};
const statuses = async (agentId) =>
  Object.fromEntries((await call("GET", `/integrations/agents/${agentId}`)).body.data.integrations.map((i) => [i.integrationId, `${i.desiredStatus}/${i.actualStatus}`]));

before(async () => (platform = await startFakePlatform()));
after(() => platform.close());
beforeEach(() => fetch(`${platform.url}/__control/reset`, { method: "POST" }));

test("an install shows as installing once, then active", async () => {
  assert.equal((await call("POST", "/integrations/agents/agt_ledger9x", { integrationId: "github" })).status, 201);
  assert.equal((await statuses("agt_ledger9x")).github, "active/installing");
  assert.equal((await statuses("agt_ledger9x")).github, "active/active");
});

test("a removal shows as removing once, then leaves the list", async () => {
  await call("DELETE", "/integrations/agents/agt_atlas7k2m/web-search");
  assert.equal((await statuses("agt_atlas7k2m"))["web-search"], "removed/removing");
  assert.equal((await statuses("agt_atlas7k2m"))["web-search"], undefined);
});

test("installs are refused for unknown agents, unknown integrations and twice over", async () => {
  const cases = [
    ["/integrations/agents/agt_nobody", { integrationId: "github" }, 404],
    ["/integrations/agents/agt_atlas7k2m", { integrationId: "no-such" }, 404],
    ["/integrations/agents/agt_atlas7k2m", { integrationId: "web-search" }, 409],
  ];
  for (const [path, body, status] of cases) assert.equal((await call("POST", path, body)).status, status, `${path} ${body.integrationId}`);
});

test("a team lists the organisation's connections as inherited only when asked", async () => {
  const own = (await call("GET", "/connect/connections?scope=team%3Ateam_eng")).body.data.connections;
  const all = (await call("GET", "/connect/connections?scope=team%3Ateam_eng&includeInherited=true")).body.data.connections;
  assert.deepEqual(own.map((c) => c.connectionId), ["con_slack01"]);
  assert.equal(all.filter((c) => c.inheritedFrom === "").length, 4);
});

test("the tenant root (empty scope key) lists its own connections only", async () => {
  const root = (await call("GET", "/connect/connections?scope=&includeInherited=true")).body.data.connections;
  assert.deepEqual(root.map((c) => c.connectionId).sort(), ["con_github01", "con_google01", "con_mobile01", "con_weather1"]);
  assert.ok(root.every((c) => c.inheritedFrom === undefined));
});

test("the OAuth start sends the browser to the deep link with the nonce, and the connection exists", async () => {
  const start = (query) => fetch(`${platform.url}/connect/oauth/start?${new URLSearchParams(query)}`, { redirect: "manual" });
  const cases = [
    [{ provider: "notion", scope: "", returnMode: "native", nonce: "n1" }, "status=connected"],
    [{ provider: "nope", scope: "", returnMode: "native", nonce: "n2" }, "error=unknown_provider"],
  ];
  for (const [query, expected] of cases) {
    const res = await start(query);
    assert.equal(res.status, 302);
    const location = new URL(res.headers.get("location"));
    assert.equal(`${location.protocol}//${location.host}${location.pathname}`, "zelm://connect/callback");
    assert.equal(location.searchParams.get("nonce"), query.nonce);
    assert.ok(location.search.includes(expected), location.search);
  }
  assert.equal((await start({ provider: "notion", scope: "", nonce: "n3" })).status, 400);
  const root = (await call("GET", "/connect/connections?scope=")).body.data.connections;
  assert.equal(root.filter((c) => c.provider === "notion").length, 1);
});
