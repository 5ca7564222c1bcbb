import type { Role, RoleAssignment } from "../../api/groups";

/**
 * Identifies one assignment in the views and in the caller's revoke
 * bookkeeping. The time is part of it: the same role given to the same
 * subject twice is two assignments.
 */
export function roleAssignmentKey(a: RoleAssignment): string {
  return [a.roleId, a.subjectType, a.subjectId, a.scopeType, a.scopeId, a.assignedAt ?? ""].join(":");
}

export interface SubjectGroup {
  key: string;
  subjectType: string;
  subjectId: string;
  assignments: RoleAssignment[];
}

/** One group per subject, assignments in arrival order, groups by subject id. */
export function groupBySubject(assignments: RoleAssignment[]): SubjectGroup[] {
  const groups = new Map<string, SubjectGroup>();
  for (const a of assignments) {
    const key = `${a.subjectType}:${a.subjectId}`;
    const group = groups.get(key) ?? { key, subjectType: a.subjectType, subjectId: a.subjectId, assignments: [] };
    group.assignments.push(a);
    groups.set(key, group);
  }
  return [...groups.values()].sort((x, y) => x.subjectId.localeCompare(y.subjectId));
}

export function subjectTypeLabel(subjectType: string): string {
  if (subjectType === "all") return "Public";
  return subjectType.charAt(0).toUpperCase() + subjectType.slice(1);
}

export function roleName(roleId: string, roles: Role[]): string {
  return roles.find((role) => role.id === roleId)?.name ?? roleId;
}

export function splitCatalogue(roles: Role[]): { system: Role[]; custom: Role[] } {
  return { system: roles.filter((r) => r.isBuiltIn), custom: roles.filter((r) => !r.isBuiltIn) };
}
