import { test } from "node:test";
import assert from "node:assert/strict";
import { jwt, useStandIn } from "../lib/testSession.js";

const standIn = useStandIn();
const { api } = standIn;
const subscriptionStatus = async (token) => (await api("GET", "/auth/subscription", token)).status;


test("the subscription answered follows the organisation the token names", async () => {
  const cases = [
    ["personal workspace", jwt({ sub: "user_ada" }), "active"],
    ["organisation without an entry", jwt({ sub: "user_ada", org_id: "org_acme" }), "active"],
    ["unpaid organisation", jwt({ sub: "user_ada", org_id: "org_initech" }), "none"],
    ["opaque token", "tok_test", "active"],
  ];
  for (const [name, token, expected] of cases) assert.equal(await subscriptionStatus(token), expected, name);
});

test("a test can flip one organisation's status without touching the others", async () => {
  await fetch(`${standIn.platform.url}/__control/state/orgSubscriptions`, {
    method: "PUT",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ org_initech: { status: "active", tier: "individual_lite" } }),
  });
  assert.equal(await subscriptionStatus(jwt({ org_id: "org_initech" })), "active");
  assert.equal(await subscriptionStatus(jwt({})), "active");
});

test("onboarding is kept per user: the newcomer's completion leaves everyone else alone", async () => {
  for (const [bearer, completed] of [[jwt({ sub: "user_noor" }), false], [jwt({ sub: "user_ada" }), true], ["opaque-token", true], ["a.!!!.", true]]) {
    assert.equal((await api("GET", "/auth/onboarding/status", bearer)).completed, completed, bearer);
  }
  await api("POST", "/auth/onboarding/complete", jwt({ sub: "user_noor" }), { skippedReferral: true, skippedAgent: true, completed: false });
  const after = await api("GET", "/auth/onboarding/status", jwt({ sub: "user_noor" }));
  assert.equal(after.completed, true);
  assert.equal(after.skippedAgent, true);
  assert.equal((await api("GET", "/auth/onboarding/status", jwt({ sub: "user_ada" }))).skippedAgent, undefined);
});
