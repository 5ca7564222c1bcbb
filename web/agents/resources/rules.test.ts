// @vitest-environment node
import type { IntegrationInstall } from "../../api";
import { describe, expect, it } from "vitest";
import { agentDashboardUrl, isIntegrationActive, pathSegments, revokeQuestion } from "./rules";

describe("isIntegrationActive", () => {
  const entry = (integrationId: string, desiredStatus: "active" | "removed", actualStatus: string) =>
    ({ integrationId, desiredStatus, actualStatus }) as IntegrationInstall;
  it.each([
    ["active on both sides", [entry("sync", "active", "active")], true],
    ["still installing", [entry("sync", "active", "installing")], false],
    ["removal asked while still running", [entry("sync", "removed", "active")], false],
    ["another integration active", [entry("memory", "active", "active")], false],
    ["one of several entries", [entry("memory", "active", "active"), entry("sync", "active", "active")], true],
    ["no list yet", undefined, false],
  ])("%s", (_, installs, expected) => {
    expect(isIntegrationActive(installs, "sync")).toBe(expected);
  });
});

describe("revokeQuestion", () => {
  const roles = [{ id: "role_viewer", name: "Viewer" }];
  it.each([
    ["a user with a known role", { roleId: "role_viewer", subjectType: "user", subjectId: "user_maya" }, 'Revoke "Viewer" from user_maya?'],
    ["everyone", { roleId: "role_viewer", subjectType: "all", subjectId: "*" }, 'Revoke "Viewer" from everyone (public)?'],
    ["a role missing from the list", { roleId: "role_gone", subjectType: "team", subjectId: "team_eng" }, 'Revoke "role_gone" from team_eng?'],
  ])("%s", (_, assignment, expected) => {
    expect(revokeQuestion(assignment, roles)).toBe(expected);
  });
});

it("splits a file path into its breadcrumb segments", () => {
  expect(pathSegments("notes/2026/q3.md")).toEqual(["notes", "2026", "q3.md"]);
  expect(pathSegments("/README.md")).toEqual(["README.md"]);
});

it("builds the dashboard link with the agent id kept inside its path segment", () => {
  expect(agentDashboardUrl("https://dash.example", "agt_1", "members")).toBe("https://dash.example/agents/agt_1?tab=members");
  expect(agentDashboardUrl("https://dash.example", "a/../b?x", "members")).toBe("https://dash.example/agents/a%2F..%2Fb%3Fx?tab=members");
});
