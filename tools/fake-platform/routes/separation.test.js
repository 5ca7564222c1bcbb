import { test } from "node:test";
import assert from "node:assert/strict";
import { jwt, useStandIn } from "../lib/testSession.js";

const standIn = useStandIn();
const { api } = standIn;

const ada = jwt({ sub: "user_ada" });
const adaAcme = jwt({ sub: "user_ada", org_id: "org_acme" });
const graceAcme = jwt({ sub: "user_grace", org_id: "org_acme" });
const adaInitech = jwt({ sub: "user_ada", org_id: "org_initech" });
const noor = jwt({ sub: "user_noor" });
const grace = jwt({ sub: "user_grace" });

// What each screen reads, counted: a workspace of its own has none of them.
const RECORDS = {
  balance: async (t) => (await api("GET", "/billing/balance", t)).balanceUsd,
  transactions: async (t) => (await api("GET", "/billing/balance/transactions", t)).transactions.length,
  usage: async (t) => (await api("GET", "/insights/usage", t)).entries.length,
  cards: async (t) => (await api("GET", "/billing/payment-methods", t)).paymentMethods.length,
  teams: async (t) => (await api("GET", "/org/teams", t)).teams.length,
  projects: async (t) => (await api("GET", "/org/projects", t)).projects.length,
  files: async (t) => (await api("GET", "/org/files", t)).files.length,
  connections: async (t) => (await api("GET", "/connect/connections", t)).connections.length,
  online: async (t) => (await api("GET", "/agents/online", t)).agents.length,
};
const read = async (token) => Object.fromEntries(await Promise.all(Object.entries(RECORDS).map(async ([name, count]) => [name, await count(token)])));
const personalAgents = async (token) => (await api("GET", "/agents/list", token)).agents.map((a) => a.name).sort();

test("Ada's workspaces share the seed, and every other account starts with nothing", async () => {
  const seeded = await read(ada);
  assert.equal(seeded.balance, 42.16);
  for (const [name, count] of Object.entries(seeded)) assert.ok(count > 0, `the seed has ${name}`);
  for (const [who, token] of [["Acme", adaAcme], ["Grace in Acme", graceAcme], ["Initech", adaInitech], ["an opaque token", "tok_test"]]) {
    assert.deepEqual(await read(token), seeded, who);
  }
  const nothing = Object.fromEntries(Object.keys(RECORDS).map((name) => [name, 0]));
  for (const [who, token] of [["the newcomer", noor], ["Grace alone", grace], ["an organisation outside the seed", jwt({ sub: "user_noor", org_id: "org_new" })]]) {
    assert.deepEqual(await read(token), nothing, who);
    assert.deepEqual(await personalAgents(token), [], who);
  }
});

test("what the newcomer creates stays in her workspace, and a reset forgets it", async () => {
  const { agentId } = await api("POST", "/agents/create", noor, { name: "Scout", hostingType: "self-hosted" });
  await api("POST", "/org/teams", noor, { name: "Studio" });
  assert.deepEqual(await personalAgents(noor), ["Scout"]);
  assert.deepEqual((await api("GET", "/org/teams", noor)).teams.map((t) => t.name), ["Studio"]);

  for (const token of [ada, grace]) {
    assert.equal((await personalAgents(token)).includes("Scout"), false);
    assert.equal((await api("GET", "/org/teams", token)).teams.some((t) => t.name === "Studio"), false);
  }
  assert.equal(await api("GET", `/agents/${agentId}`, ada), undefined, "another workspace's agent is not found by id");

  await fetch(`${standIn.platform.url}/__control/reset`, { method: "POST" });
  assert.deepEqual(await personalAgents(noor), []);
});

test("tests and the control endpoint set the seeded workspace, never another", async () => {
  standIn.platform.state.set("balance", { balanceUsd: 7, lifetimeCreditedUsd: 7, lifetimeUsedUsd: 0, status: "active" });
  await fetch(`${standIn.platform.url}/__control/state/teams`, { method: "PUT", headers: { "Content-Type": "application/json" }, body: "[]" });
  assert.equal((await read(adaAcme)).balance, 7);
  assert.equal((await read(ada)).teams, 0);
  assert.equal((await read(noor)).balance, 0);
  assert.equal(standIn.platform.state.get("agents").length, 7);
});
