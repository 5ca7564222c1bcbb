import { test, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { startFakePlatform } from "../index.js";

let platform;
const jwt = (claims) => `${Buffer.from('{"alg":"none"}').toString("base64url")}.${Buffer.from(JSON.stringify(claims)).toString("base64url")}.`;
const subscriptionStatus = async (token) => {
  const res = await fetch(platform.url + "/auth/subscription", { headers: { Authorization: `Bearer ${token}` } });
  return (await res.json()).data.status;
};

before(async () => (platform = await startFakePlatform()));
after(() => platform.close());
beforeEach(() => fetch(`${platform.url}/__control/reset`, { method: "POST" }));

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
  await fetch(`${platform.url}/__control/state/orgSubscriptions`, {
    method: "PUT",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ org_initech: { status: "active", tier: "individual_lite" } }),
  });
  assert.equal(await subscriptionStatus(jwt({ org_id: "org_initech" })), "active");
  assert.equal(await subscriptionStatus(jwt({})), "active");
});
