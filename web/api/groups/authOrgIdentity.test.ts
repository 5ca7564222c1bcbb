// @vitest-environment node
import { describe } from "vitest";
import { json, requestTable, type RequestRow } from "./requestTable";

const auth: RequestRow[] = [
  ["validate", (api) => api.auth.validate("t1"), "POST", "/auth/validate", json({ token: "t1" })],
  ["listTokens", (api) => api.auth.listTokens(), "GET", "/auth/tokens"],
  [
    "createToken",
    (api) => api.auth.createToken({ label: "Ada", type: "agent", agentId: "agt_1", scopes: ["gateway:connect"] }),
    "POST",
    "/auth/tokens",
    json({ label: "Ada", type: "agent", agentId: "agt_1", scopes: ["gateway:connect"] }),
  ],
  ["deleteToken", (api) => api.auth.deleteToken("tok_1"), "DELETE", "/auth/tokens/tok_1"],
  ["deleteToken encodes a slash", (api) => api.auth.deleteToken("a/b"), "DELETE", "/auth/tokens/a%2Fb"],
  ["startDeviceCode", (api) => api.auth.startDeviceCode({ clientId: "cli" }), "POST", "/auth/device-code", json({ clientId: "cli" })],
  ["pollDeviceToken", (api) => api.auth.pollDeviceToken("dc_1"), "POST", "/auth/device-token", json({ device_code: "dc_1" })],
  ["lookupDeviceCode", (api) => api.auth.lookupDeviceCode("ABCD"), "POST", "/auth/device-code/lookup", json({ user_code: "ABCD" })],
  [
    "approveDeviceCode keeps expiresIn in camel case",
    (api) => api.auth.approveDeviceCode({ userCode: "ABCD", expiresIn: 600 }),
    "POST",
    "/auth/device-code/approve",
    json({ user_code: "ABCD", expiresIn: 600 }),
  ],
  ["getOnboardingStatus", (api) => api.auth.getOnboardingStatus(), "GET", "/auth/onboarding/status"],
  [
    "completeOnboarding",
    (api) => api.auth.completeOnboarding({ skippedReferral: true, skippedAgent: false, firstAgentId: "agt_1" }),
    "POST",
    "/auth/onboarding/complete",
    json({ skippedReferral: true, skippedAgent: false, firstAgentId: "agt_1" }),
  ],
  ["getMyPermissions", (api) => api.auth.getMyPermissions(), "GET", "/auth/me/permissions"],
  ["getSubscriptionStatus", (api) => api.auth.getSubscriptionStatus(), "GET", "/auth/subscription"],
  ["createHandoffToken", (api) => api.auth.createHandoffToken(), "POST", "/auth/handoff-token"],
  ["applyForStartup", (api) => api.auth.applyForStartup({ stage: "seed" }), "POST", "/auth/subscription/apply-startup", json({ stage: "seed" })],
  ["createCheckoutSession", (api) => api.auth.createCheckoutSession({ tier: "individual_pro" }), "POST", "/auth/subscription/checkout", json({ tier: "individual_pro" })],
  ["updateSeats", (api) => api.auth.updateSeats(5), "POST", "/auth/subscription/seats", json({ seats: 5 })],
  ["previewSeatChange", (api) => api.auth.previewSeatChange(6), "POST", "/auth/subscription/seats/preview", json({ seats: 6 })],
  ["listOrgMembers", (api) => api.auth.listOrgMembers(), "GET", "/auth/org/members"],
  ["patchOrgMember encodes a slash", (api) => api.auth.patchOrgMember("u/1", { role: "admin" }), "PATCH", "/auth/org/members/u%2F1", json({ role: "admin" })],
  ["removeOrgMember", (api) => api.auth.removeOrgMember("u_1"), "DELETE", "/auth/org/members/u_1"],
  ["removeOrgMember refuses ..", (api) => api.auth.removeOrgMember(".."), "DELETE", null],
  ["listOrgInvitations", (api) => api.auth.listOrgInvitations(), "GET", "/auth/org/invitations"],
  ["createOrgInvitation", (api) => api.auth.createOrgInvitation({ email: "a@b.c" }), "POST", "/auth/org/invitations", json({ email: "a@b.c" })],
  ["revokeOrgInvitation", (api) => api.auth.revokeOrgInvitation("inv_1"), "DELETE", "/auth/org/invitations/inv_1"],
  ["listOrgDomains", (api) => api.auth.listOrgDomains(), "GET", "/auth/org/domains"],
  ["createOrgDomain", (api) => api.auth.createOrgDomain({ domain: "zelm.test" }), "POST", "/auth/org/domains", json({ domain: "zelm.test" })],
  ["deleteOrgDomain", (api) => api.auth.deleteOrgDomain("dom_1"), "DELETE", "/auth/org/domains/dom_1"],
  ["updateOrgSettings", (api) => api.auth.updateOrgSettings({ sso: true }), "PATCH", "/auth/org/settings", json({ sso: true })],
];

const assignment = { roleId: "r1", subjectType: "user", subjectId: "u 1", scopeType: "agent", scopeId: "agt_1" };

const org: RequestRow[] = [
  ["listOrgFiles", (api) => api.org.listOrgFiles(), "GET", "/org/files"],
  ["getOrgFileUploadUrl", (api) => api.org.getOrgFileUploadUrl("a.md", "text/markdown"), "POST", "/org/files", json({ fileName: "a.md", contentType: "text/markdown" })],
  ["getOrgFileDownloadUrl keeps folders, encodes each piece", (api) => api.org.getOrgFileDownloadUrl("docs/a b.md"), "GET", "/org/files/docs/a%20b.md"],
  ["deleteOrgFile", (api) => api.org.deleteOrgFile("docs/a#1.md"), "DELETE", "/org/files/docs/a%231.md"],
  ["deleteOrgFile refuses a path climbing out", (api) => api.org.deleteOrgFile("docs/../../agents/agt_1"), "DELETE", null],
  ["getOrgFileDownloadUrl refuses an empty piece", (api) => api.org.getOrgFileDownloadUrl("docs//a.md"), "GET", null],
  ["listRoles without a filter", (api) => api.org.listRoles(), "GET", "/org/roles"],
  ["listRoles of the org scope sends only scope", (api) => api.org.listRoles({ scope: "org" }), "GET", "/org/roles?scope=org"],
  ["listRoles with a scope id", (api) => api.org.listRoles({ scope: "team", scopeId: "t 1" }), "GET", "/org/roles?scope=team&scopeId=t+1"],
  ["getRole", (api) => api.org.getRole("r1"), "GET", "/org/roles/r1"],
  ["createRole", (api) => api.org.createRole({ name: "Viewer" }), "POST", "/org/roles", json({ name: "Viewer" })],
  ["updateRole", (api) => api.org.updateRole("r1", { name: "Editor" }), "PATCH", "/org/roles/r1", json({ name: "Editor" })],
  ["deleteRole", (api) => api.org.deleteRole("r1"), "DELETE", "/org/roles/r1"],
  ["listRoleAssignments", (api) => api.org.listRoleAssignments("r1"), "GET", "/org/roles/r1/assignments"],
  ["listAssignmentsAtScope without a scope id", (api) => api.org.listAssignmentsAtScope("agent"), "GET", "/org/roles/assignments?scopeType=agent"],
  ["listAssignmentsAtScope with an empty scope id", (api) => api.org.listAssignmentsAtScope("agent", ""), "GET", "/org/roles/assignments?scopeType=agent&scopeId="],
  ["createRoleAssignment", (api) => api.org.createRoleAssignment(assignment), "POST", "/org/roles/assignments", json(assignment)],
  [
    "deleteRoleAssignment sends all five keys in order",
    (api) => api.org.deleteRoleAssignment({ scopeId: "agt_1", scopeType: "agent", subjectId: "u 1", subjectType: "user", roleId: "r1" }),
    "DELETE",
    "/org/roles/assignments?roleId=r1&subjectType=user&subjectId=u+1&scopeType=agent&scopeId=agt_1",
  ],
  [
    "deleteRoleAssignment sends empty keys too",
    (api) => api.org.deleteRoleAssignment({ ...assignment, subjectId: "", scopeId: "" }),
    "DELETE",
    "/org/roles/assignments?roleId=r1&subjectType=user&subjectId=&scopeType=agent&scopeId=",
  ],
  ["resolveSubjectPermissions", (api) => api.org.resolveSubjectPermissions("u/1"), "GET", "/org/access/u%2F1/permissions"],
  ["listPermissions", (api) => api.org.listPermissions(), "GET", "/org/permissions"],
];

const identity: RequestRow[] = [
  ["listContacts", (api) => api.identity.listContacts({ status: "active", q: "ann lee", limit: 20 }), "GET", "/identity/contacts?status=active&q=ann+lee&limit=20"],
  ["listContacts without a filter", (api) => api.identity.listContacts(), "GET", "/identity/contacts"],
  ["getContact", (api) => api.identity.getContact("c1"), "GET", "/identity/contacts/c1"],
  ["updateContact", (api) => api.identity.updateContact("c1", { name: "Ann" }), "PATCH", "/identity/contacts/c1", json({ name: "Ann" })],
  ["addContact", (api) => api.identity.addContact("agt_1", { kind: "email" }), "POST", "/identity/agt_1/contacts", json({ kind: "email" })],
  ["removeContact encodes the value", (api) => api.identity.removeContact("agt_1", "email", "a+b@c.d"), "DELETE", "/identity/agt_1/contacts/email/a%2Bb%40c.d"],
  ["requestContactVerification", (api) => api.identity.requestContactVerification("agt_1", "phone", "+1 555"), "POST", "/identity/agt_1/contacts/phone/%2B1%20555/verify"],
  ["confirmContactVerification", (api) => api.identity.confirmContactVerification("agt_1", "email", "a@b.c", { code: "123" }), "POST", "/identity/agt_1/contacts/email/a%40b.c/confirm", json({ code: "123" })],
  ["an owner holding a slash stays one segment", (api) => api.identity.addContact("x/y", {}), "POST", "/identity/x%2Fy/contacts", json({})],
  ["addNote", (api) => api.identity.addNote("c1", "Met at expo", "event"), "POST", "/identity/contacts/c1/notes", json({ content: "Met at expo", category: "event" })],
  ["addTag", (api) => api.identity.addTag("c1", "vip"), "POST", "/identity/contacts/c1/tags", json({ tag: "vip" })],
  ["removeTag", (api) => api.identity.removeTag("c1", "a/b"), "DELETE", "/identity/contacts/c1/tags/a%2Fb"],
  ["getChangelog defaults the limit to 50", (api) => api.identity.getChangelog("c1"), "GET", "/identity/contacts/c1/changelog?limit=50"],
  ["getChangelog with a limit", (api) => api.identity.getChangelog("c1", 5), "GET", "/identity/contacts/c1/changelog?limit=5"],
  ["rollback", (api) => api.identity.rollback("c1", 3), "POST", "/identity/contacts/c1/rollback", json({ targetVersion: 3 })],
  ["mergeContacts", (api) => api.identity.mergeContacts("c1", "c2"), "POST", "/identity/contacts/merge", json({ survivorId: "c1", mergedId: "c2" })],
  ["listOrgs", (api) => api.identity.listOrgs(), "GET", "/identity/orgs"],
  ["getContact refuses ..", (api) => api.identity.getContact(".."), "GET", null],
];

describe("auth requests", () => requestTable(auth));
describe("org requests", () => requestTable(org));
describe("identity requests", () => requestTable(identity));
