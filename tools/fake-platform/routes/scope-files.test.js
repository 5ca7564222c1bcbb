import { test, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { startFakePlatform } from "../index.js";

let platform;
const api = async (method, path, body) => {
  const res = await fetch(platform.url + path, {
    method,
    headers: { Authorization: "Bearer tok_test", "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: res.status, data: (await res.json()).data };
};
const download = async (url) => (await fetch(url)).text();

before(async () => (platform = await startFakePlatform()));
after(() => platform.close());
beforeEach(() => fetch(`${platform.url}/__control/reset`, { method: "POST" }));

test("an upload becomes the latest revision, and restoring an older one adds a new revision with its text", async () => {
  const slot = await api("POST", "/org/teams/team_eng/files", { fileName: "runbooks/deploy.md", contentType: "text/markdown", message: "Rollback step" });
  const put = await fetch(slot.data.uploadUrl, { method: "PUT", body: "# Deploy v2", headers: slot.data.requiredHeaders });
  assert.equal(put.status, 200);

  const query = "filePath=runbooks%2Fdeploy.md";
  const { data } = await api("GET", `/org/teams/team_eng/files/revisions?${query}`);
  assert.deepEqual(data.revisions.map((r) => r.message), ["Rollback step", "Runbook"]);
  const latest = await api("GET", "/org/teams/team_eng/files/runbooks/deploy.md");
  assert.equal(await download(latest.data.downloadUrl), "# Deploy v2");

  const original = data.revisions[1].s3VersionId;
  await api("POST", "/org/teams/team_eng/files/revisions/restore", { filePath: "runbooks/deploy.md", versionId: original });
  const restored = await api("GET", "/org/teams/team_eng/files/runbooks/deploy.md");
  assert.match(await download(restored.data.downloadUrl), /Watch the dashboards/);
  assert.equal((await api("GET", `/org/teams/team_eng/files/revisions?${query}`)).data.revisions.length, 3);
});

test("an upload URL that is never used leaves no document behind", async () => {
  await api("POST", "/org/files", { fileName: "drafts/unsent.md", contentType: "text/markdown" });
  const { data } = await api("GET", "/org/files");
  assert.equal(data.files.some((f) => f.filePath === "drafts/unsent.md"), false);
});

test("file names that leave the scope and unknown scopes are refused", async () => {
  const cases = [
    ["POST", "/org/files", { fileName: "../teams/x.md" }, 400],
    ["POST", "/org/files", { fileName: "" }, 400],
    ["GET", "/org/teams/team_nope/files", undefined, 404],
    ["GET", "/org/projects/proj_nope/profile", undefined, 404],
  ];
  for (const [method, path, body, status] of cases) assert.equal((await api(method, path, body)).status, status, `${method} ${path}`);
});
