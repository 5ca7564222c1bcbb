import { test, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { startFakePlatform } from "../index.js";

let platform;
const jwt = (sub) => `${Buffer.from('{"alg":"none"}').toString("base64url")}.${Buffer.from(JSON.stringify({ sub })).toString("base64url")}.`;
const api = async (method, path, bearer, body) => {
  const res = await fetch(platform.url + path, {
    method,
    headers: { Authorization: `Bearer ${bearer}`, "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return (await res.json()).data;
};

before(async () => (platform = await startFakePlatform()));
after(() => platform.close());
beforeEach(() => fetch(`${platform.url}/__control/reset`, { method: "POST" }));

test("onboarding is kept per user: the newcomer's completion leaves everyone else alone", async () => {
  for (const [bearer, completed] of [[jwt("user_noor"), false], [jwt("user_ada"), true], ["opaque-token", true], ["a.!!!.", true]]) {
    assert.equal((await api("GET", "/auth/onboarding/status", bearer)).completed, completed, bearer);
  }
  await api("POST", "/auth/onboarding/complete", jwt("user_noor"), { skippedReferral: true, skippedAgent: true, completed: false });
  const after = await api("GET", "/auth/onboarding/status", jwt("user_noor"));
  assert.equal(after.completed, true);
  assert.equal(after.skippedAgent, true);
  assert.equal((await api("GET", "/auth/onboarding/status", jwt("user_ada"))).skippedAgent, undefined);
});
