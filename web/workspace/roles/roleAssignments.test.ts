// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { RoleAssignment } from "../../api/groups";
import { groupBySubject, roleAssignmentKey, roleName, splitCatalogue, subjectTypeLabel } from "./roleAssignments";

const at = (roleId: string, subjectType: string, subjectId: string, assignedAt: string): RoleAssignment => ({
  roleId, subjectType, subjectId, scopeType: "agent", scopeId: "agt_1", assignedAt,
});

describe("role assignments", () => {
  it("groups by subject in arrival order and orders groups by subject id", () => {
    const groups = groupBySubject([
      at("role_viewer", "user", "user_tom", "2026-01-02"),
      at("role_operator", "user", "maya", "2026-01-01"),
      at("role_viewer", "all", "*", "2026-01-03"),
      at("role_admin", "user", "user_tom", "2026-01-01"),
      at("role_viewer", "agent", "user_tom", "2026-01-04"),
    ]);
    expect(groups.map((g) => [g.key, g.assignments.map((a) => a.roleId)])).toEqual([
      ["all:*", ["role_viewer"]],
      ["user:maya", ["role_operator"]],
      ["user:user_tom", ["role_viewer", "role_admin"]],
      ["agent:user_tom", ["role_viewer"]],
    ]);
  });

  it("keys an assignment by all six fields, so a repeated grant is a different key", () => {
    const first = at("role_viewer", "user", "tom", "2026-01-01T00:00:00Z");
    expect(roleAssignmentKey(first)).toBe("role_viewer:user:tom:agent:agt_1:2026-01-01T00:00:00Z");
    expect(roleAssignmentKey({ ...first, assignedAt: "2026-02-01T00:00:00Z" })).not.toBe(roleAssignmentKey(first));
  });

  it.each([
    ["all", "Public"],
    ["user", "User"],
    ["agent", "Agent"],
  ])("labels subject type %s as %s", (type, label) => {
    expect(subjectTypeLabel(type)).toBe(label);
  });

  it("names a role by id, falling back to the id, and splits the catalogue", () => {
    const roles = [
      { id: "r1", name: "Viewer", isBuiltIn: true },
      { id: "r2", name: "Auditor" },
    ];
    expect([roleName("r1", roles), roleName("gone", roles)]).toEqual(["Viewer", "gone"]);
    expect(splitCatalogue(roles)).toEqual({ system: [roles[0]], custom: [roles[1]] });
  });
});
