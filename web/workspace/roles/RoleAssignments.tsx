import type { Role, RoleAssignment } from "../../api/groups";
import { Card, Skeleton, ErrorMessage, formatDate } from "../../ui";
import { groupBySubject, roleAssignmentKey, roleName, subjectTypeLabel } from "./roleAssignments";

export interface RoleAssignmentsProps {
  scope: string;
  assignments: RoleAssignment[];
  roles: Role[];
  isLoading: boolean;
  error?: { message: string } | null;
  onRevoke: (assignment: RoleAssignment) => void;
  revokingKeys: ReadonlySet<string>;
}

/** Blank when the platform sent no date, "Unknown date" when it sent one that does not read. */
function localDate(value: string | undefined): string {
  return value ? formatDate(value) : "";
}

function Body({ assignments, roles, isLoading, error, onRevoke, revokingKeys }: Omit<RoleAssignmentsProps, "scope">) {
  if (isLoading) {
    return (
      <Card role="status" aria-label="Loading members" className="flex flex-col gap-2">
        <Skeleton height="h-4" width="w-1/3" />
        <Skeleton height="h-3" />
        <Skeleton height="h-3" width="w-2/3" />
      </Card>
    );
  }
  if (error) {
    return (
      <ErrorMessage>Error: {error.message}</ErrorMessage>
    );
  }
  if (assignments.length === 0) return <Card className="text-sm text-text-secondary">No members yet. Grant someone a role to give them access.</Card>;
  return (
    <ul className="flex flex-col gap-3">
      {groupBySubject(assignments).map((group) => (
        <li key={group.key}>
          <Card padding="p-4" className="flex flex-col gap-2">
            <div className="flex items-baseline gap-2">
              <span className="text-base font-semibold text-text-primary">{group.subjectId}</span>
              <span className="text-xs text-text-secondary">{subjectTypeLabel(group.subjectType)}</span>
            </div>
            <ul className="flex flex-wrap gap-1.5">
              {group.assignments.map((assignment) => {
                const key = roleAssignmentKey(assignment);
                const name = roleName(assignment.roleId, roles);
                const revoking = revokingKeys.has(key);
                return (
                  <li key={key} className="inline-flex items-center gap-1.5 rounded-full border border-border px-2.5 py-0.5 text-xs text-text-secondary">
                    <span className="text-text-primary">{name}</span>
                    <span>{localDate(assignment.assignedAt)}</span>
                    <button
                      type="button"
                      className="rounded-full px-1 text-text-secondary hover:text-danger disabled:opacity-50"
                      aria-label={`Remove ${name}`}
                      disabled={revoking}
                      onClick={() => onRevoke(assignment)}
                    >
                      {revoking ? "…" : "×"}
                    </button>
                  </li>
                );
              })}
            </ul>
          </Card>
        </li>
      ))}
    </ul>
  );
}

export function RoleAssignments({ scope, ...rest }: RoleAssignmentsProps) {
  return (
    <div className="flex flex-col gap-3">
      <p className="text-sm text-text-secondary">Who can act on this {scope}. Each member's roles are listed underneath their name.</p>
      <Body {...rest} />
    </div>
  );
}
