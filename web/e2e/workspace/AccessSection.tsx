import { useState } from "react";
import { useDeleteRoleAssignment, useRoleAssignments, useRoles } from "../../api";
import type { RoleAssignment } from "../../api/groups";
import { RoleAssignments, roleAssignmentKey, RoleCatalogue } from "../../workspace";

const SCOPE = "agent";

export function AccessSection({ agentId }: { agentId: string }) {
  const assignments = useRoleAssignments(SCOPE, agentId);
  const roles = useRoles({ scope: SCOPE, scopeId: agentId });
  const revoke = useDeleteRoleAssignment();
  const [revoking, setRevoking] = useState<ReadonlySet<string>>(new Set());
  const [revokeError, setRevokeError] = useState<string | null>(null);

  const onRevoke = async (assignment: RoleAssignment) => {
    if (!window.confirm(`Remove this role from ${assignment.subjectId}?`)) return;
    const key = roleAssignmentKey(assignment);
    setRevokeError(null);
    setRevoking((keys) => new Set(keys).add(key));
    try {
      await revoke.mutateAsync(assignment);
    } catch (error) {
      setRevokeError(error instanceof Error ? error.message : String(error));
    } finally {
      setRevoking((keys) => {
        const next = new Set(keys);
        next.delete(key);
        return next;
      });
    }
  };

  return (
    <section className="flex flex-col gap-3" aria-labelledby="access-heading">
      <h2 id="access-heading" className="text-lg font-semibold">
        Access
      </h2>
      {revokeError && (
        <p role="alert" className="text-sm text-danger">
          {revokeError}
        </p>
      )}
      <RoleAssignments
        scope={SCOPE}
        assignments={assignments.data ?? []}
        roles={roles.data ?? []}
        isLoading={assignments.isLoading}
        error={assignments.error}
        onRevoke={onRevoke}
        revokingKeys={revoking}
      />
      <RoleCatalogue scope={SCOPE} roles={roles.data ?? []} isLoading={roles.isLoading} error={roles.error} />
    </section>
  );
}
