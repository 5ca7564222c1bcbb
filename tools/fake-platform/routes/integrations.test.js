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
  assert.equal(all.filter((c) => c.inheritedFrom === "org").length, 3);
});
