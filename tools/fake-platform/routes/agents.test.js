import { test } from "node:test";
import assert from "node:assert/strict";
import { jwt, useStandIn } from "../lib/testSession.js";

const standIn = useStandIn();
const { api } = standIn;
const names = async (token) => (await api("GET", "/agents/list", token)).agents.map((a) => a.name).sort();


test("each workspace lists its own agents, and an agent created in one stays there", async () => {
  const personal = jwt({ sub: "user_ada" });
  const acme = jwt({ sub: "user_ada", org_id: "org_acme" });
  const initech = jwt({ sub: "user_ada", org_id: "org_initech" });
  assert.deepEqual(await names(personal), ["Atlas", "Harbor", "Juniper", "Ledger", "Orbit", "Quill", "Vega"]);
  assert.deepEqual(await names(acme), ["Beacon", "Relay"]);
  assert.deepEqual(await names(initech), ["Milton"]);
  assert.deepEqual(await names(jwt({ org_id: "org_elsewhere" })), []);

  const { agentId } = await api("POST", "/agents/create", acme, { name: "Scout", hostingType: "managed" });
  assert.deepEqual(await names(acme), ["Beacon", "Relay", "Scout"]);
  assert.equal((await names(personal)).includes("Scout"), false);
  // A lookup by id finds it from any workspace, as links between windows need.
  assert.equal((await api("GET", `/agents/${agentId}`, personal)).name, "Scout");
});

test("a created team, project or agent is stored under its name trimmed, with each run of white space one space", async () => {
  const token = jwt({ sub: "user_ada" });
  const sent = "  Held \t normalised  ";
  const { teamId } = await api("POST", "/org/teams", token, { name: sent });
  const { projectId } = await api("POST", "/org/projects", token, { name: sent });
  const { agentId } = await api("POST", "/agents/create", token, { name: sent, hostingType: "self-hosted" });
  const stored = [
    (await api("GET", `/org/teams/${teamId}`, token)).name,
    (await api("GET", `/org/projects/${projectId}`, token)).name,
    (await api("GET", `/agents/${agentId}`, token)).name,
  ];
  assert.deepEqual(stored, ["Held normalised", "Held normalised", "Held normalised"]);
});
