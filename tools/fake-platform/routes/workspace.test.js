import { test, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { startFakePlatform } from "../index.js";

let platform;
const api = async (method, path) => {
  const res = await fetch(platform.url + path, { method, headers: { Authorization: "Bearer tok_test" } });
  return { status: res.status, data: (await res.json()).data };
};

before(async () => (platform = await startFakePlatform()));
after(() => platform.close());
beforeEach(() => fetch(`${platform.url}/__control/reset`, { method: "POST" }));

test("deleting a team takes its whole subtree and their project assignments with it", async () => {
  assert.equal((await api("DELETE", "/org/teams/team_eng")).status, 200);
  for (const id of ["team_eng", "team_platform", "team_sre"]) assert.equal((await api("GET", `/org/teams/${id}`)).status, 404);
  assert.equal((await api("GET", "/org/teams/team_growth")).status, 200);
  const { data } = await api("GET", "/org/projects/proj_desktop/teams");
  assert.deepEqual(data.teams, []);
});

test("deleting a project takes its sub-projects and leaves the others", async () => {
  assert.equal((await api("DELETE", "/org/projects/proj_desktop")).status, 200);
  assert.equal((await api("GET", "/org/projects/proj_desktop_voice")).status, 404);
  const { data } = await api("GET", "/org/projects");
  assert.deepEqual(data.projects.map((p) => p.projectId), ["proj_launch", "proj_audit", "proj_legacy"]);
});

test("ancestors run from the outermost team down to the parent", async () => {
  const { data } = await api("GET", "/org/teams/team_sre/ancestors");
  assert.deepEqual(data.ancestors.map((a) => a.teamId), ["team_eng", "team_platform"]);
});
