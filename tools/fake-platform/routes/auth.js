// The signed-in user's account: API tokens, onboarding, permissions, the
// platform subscription, and the organisation's roles with their assignments.

import { randomBytes } from "node:crypto";
import { ok, fail } from "../lib/router.js";
import { tokenOrgId, tokenSubject } from "../lib/tokens.js";
import { daysAgo, newId, nowIso } from "./shared/records.js";

const ASSIGNMENT_KEYS = ["roleId", "subjectType", "subjectId", "scopeType", "scopeId"];

function seedRoles() {
  return [
    { id: "role_owner", name: "Owner", description: "Full control, including billing and deletion.", isBuiltIn: true, permissions: ["*"], scope: "org" },
    { id: "role_operator", name: "Operator", description: "Start, stop and configure agents.", isBuiltIn: true, permissions: ["agents:read", "agents:write", "agents:lifecycle"], scope: "agent" },
    { id: "role_viewer", name: "Viewer", description: "Read-only access.", isBuiltIn: true, permissions: ["agents:read"], scope: "agent" },
    { id: "role_finance", name: "Finance reviewer", description: "Reads usage and transactions.", isBuiltIn: false, permissions: ["billing:read", "usage:read"], scope: "org" },
  ];
}

function seedAssignments() {
  const assignment = (roleId, subjectType, subjectId, scopeType, scopeId, days) => ({
    roleId, subjectType, subjectId, scopeType, scopeId, assignedAt: daysAgo(days),
  });
  return [
    assignment("role_owner", "user", "user_maya", "org", "org_zelmlabs", 60),
    assignment("role_operator", "user", "user_maya", "agent", "agt_atlas7k2m", 40),
    assignment("role_viewer", "user", "user_tom", "agent", "agt_atlas7k2m", 12),
    assignment("role_operator", "agent", "agt_juniper3q", "agent", "agt_atlas7k2m", 6),
    assignment("role_viewer", "all", "*", "agent", "agt_juniper3q", 3),
  ];
}

export function register(router, state) {
  state.define("tokens", () => [], { empty: () => [] });
  // Every user has finished onboarding unless named in onboardingByUser; the
  // demo newcomer has not, so the first-run flow can be seen and tested.
  state.define("onboarding", () => ({ completed: true }));
  state.define("onboardingByUser", () => ({ user_noor: { completed: false } }));
  // Written as the platform writes them: an optional "org:" prefix, then
  // "<resource>:manage" or "agent:<id>:<resource>:manage".
  state.define("permissions", () => ["org:all:manage"]);
  // "subscription" answers the personal workspace and every organisation
  // without an entry of its own in "orgSubscriptions".
  state.define("subscription", () => ({ status: "active", tier: "individual_normal", discount: null }));
  state.define("orgSubscriptions", () => ({ org_initech: { status: "none", tier: null, discount: null } }));
  state.define("roles", seedRoles, { empty: () => seedRoles().filter((r) => r.isBuiltIn) });
  state.define("roleAssignments", seedAssignments, { empty: () => [] });

  router.post("/auth/tokens", ({ body }) => {
    if (!body?.label) return fail(400, "label is required");
    const token = `zlm_${randomBytes(24).toString("hex")}`;
    const record = { tokenId: newId("tok"), label: body.label, type: body.type ?? "api", agentId: body.agentId ?? null, scopes: body.scopes ?? [], createdAt: nowIso() };
    state.get("tokens").push(record);
    // The token text is shown once; the list keeps only its record.
    return ok({ ...record, token }, 201);
  });

  router.get("/auth/onboarding/status", ({ token }) => {
    const user = tokenSubject(token);
    const own = user ? state.get("onboardingByUser")[user] : undefined;
    return ok(own ?? state.get("onboarding"));
  });
  router.post("/auth/onboarding/complete", ({ body, token }) => {
    const record = { ...(body ?? {}), completed: true, completedAt: nowIso() };
    const user = tokenSubject(token);
    if (user && user in state.get("onboardingByUser")) state.set("onboardingByUser", { ...state.get("onboardingByUser"), [user]: record });
    else state.set("onboarding", record);
    return ok({ completed: true });
  });

  router.get("/auth/me/permissions", () => ok({ permissions: state.get("permissions") }));
  router.get("/auth/subscription", ({ token }) => {
    const orgId = tokenOrgId(token);
    const perOrg = state.get("orgSubscriptions");
    return ok(orgId && Object.hasOwn(perOrg, orgId) ? perOrg[orgId] : state.get("subscription"));
  });

  router.get("/org/roles", ({ query }) => {
    const scope = query.get("scope");
    const roles = state.get("roles").filter((r) => !scope || r.scope === scope || r.scope === "org");
    return ok({ roles });
  });

  router.get("/org/roles/assignments", ({ query }) => {
    const scopeType = query.get("scopeType");
    const scopeId = query.get("scopeId");
    const assignments = state
      .get("roleAssignments")
      .filter((a) => (!scopeType || a.scopeType === scopeType) && (scopeId === null || a.scopeId === scopeId));
    return ok({ assignments });
  });

  router.delete("/org/roles/assignments", ({ query }) => {
    const missing = ASSIGNMENT_KEYS.filter((key) => !query.has(key));
    if (missing.length) return fail(400, `Missing ${missing.join(", ")}`);
    const all = state.get("roleAssignments");
    const kept = all.filter((a) => !ASSIGNMENT_KEYS.every((key) => a[key] === query.get(key)));
    if (kept.length === all.length) return fail(404, "Role assignment not found");
    state.set("roleAssignments", kept);
    return ok({ revoked: true });
  });
}
