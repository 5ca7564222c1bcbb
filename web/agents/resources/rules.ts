import type { IntegrationInstall } from "../../api";
import type { Role, RoleAssignment } from "../../api/groups";

type GateEntry = Pick<IntegrationInstall, "integrationId" | "desiredStatus" | "actualStatus">;

/**
 * Whether the agent runs the integration now: both the wanted and the reported
 * state must be "active", whether the agent installed it or inherited it.
 */
export function isIntegrationActive(installs: readonly GateEntry[] | undefined, integrationId: string): boolean {
  return (installs ?? []).some(
    (entry) => entry.integrationId === integrationId && entry.desiredStatus === "active" && entry.actualStatus === "active",
  );
}

/** The question asked before an assignment on the agent is revoked. */
export function revokeQuestion(assignment: Pick<RoleAssignment, "roleId" | "subjectType" | "subjectId">, roles: readonly Pick<Role, "id" | "name">[]): string {
  const roleName = roles.find((role) => role.id === assignment.roleId)?.name ?? assignment.roleId;
  const member = assignment.subjectType === "all" ? "everyone (public)" : assignment.subjectId;
  return `Revoke "${roleName}" from ${member}?`;
}

/** The path segments of a selected file, for its breadcrumb. */
export function pathSegments(path: string): string[] {
  return path.split("/").filter((segment) => segment !== "");
}

/** The agent's page in the dashboard, on one of its tabs. */
export function agentDashboardUrl(dashboardUrl: string, agentId: string, tab: string): string {
  return `${dashboardUrl}/agents/${encodeURIComponent(agentId)}?tab=${tab}`;
}
