import { useState } from "react";
import { ExternalLink } from "lucide-react";
import { useDeleteRoleAssignment, useRoleAssignments, useRoles } from "../../api";
import type { RoleAssignment } from "../../api/groups";
import { openExternalUrl } from "../../native";
import { Button, errorText, ErrorMessage } from "../../ui";
import { RoleAssignments, roleAssignmentKey, RoleCatalogue } from "../../workspace";
import { getDashboardUrl } from "../../config";
import { agentDashboardUrl, revokeQuestion } from "./rules";

const SCOPE = "agent";

/**
 * Who holds which role on the agent. Access is granted only in the
 * dashboard; here it is listed and revoked.
 */
export function AgentAccessTab({ agentId }: { agentId: string }) {
  const assignments = useRoleAssignments(SCOPE, agentId);
  const roles = useRoles({ scope: SCOPE, scopeId: agentId });
  const revoke = useDeleteRoleAssignment();
  const [revoking, setRevoking] = useState<ReadonlySet<string>>(new Set());
  const [error, setError] = useState<string | null>(null);

  const onRevoke = async (assignment: RoleAssignment) => {
    if (!window.confirm(revokeQuestion(assignment, roles.data ?? []))) return;
    setError(null);
    const key = roleAssignmentKey(assignment);
    setRevoking((keys) => new Set(keys).add(key));
    try {
      const { roleId, subjectType, subjectId, scopeType, scopeId } = assignment;
      await revoke.mutateAsync({ roleId, subjectType, subjectId, scopeType, scopeId });
    } catch (thrown) {
      setError(errorText(thrown, "Failed to revoke access."));
    } finally {
      setRevoking((keys) => {
        const next = new Set(keys);
        next.delete(key);
        return next;
      });
    }
  };

  const grant = () => {
    openExternalUrl(agentDashboardUrl(getDashboardUrl(), agentId, "members")).catch((thrown: unknown) =>
      setError(errorText(thrown, "Could not open the dashboard.")),
    );
  };

  return (
    <div className="flex flex-col gap-8">
      <section aria-labelledby="agent-members-heading" className="flex flex-col gap-3">
        <div className="flex flex-wrap items-center justify-between gap-3">
          <h3 id="agent-members-heading" className="text-base font-semibold text-text-primary">
            Members
          </h3>
          <Button size="sm" variant="secondary" onClick={grant}>
            <ExternalLink size={14} aria-hidden="true" />
            Grant access from the dashboard
          </Button>
        </div>
        {error && (
          <ErrorMessage>
            {error}
          </ErrorMessage>
        )}
        <RoleAssignments
          scope={SCOPE}
          assignments={assignments.data ?? []}
          roles={roles.data ?? []}
          isLoading={assignments.isLoading || roles.isLoading}
          error={assignments.error ?? roles.error}
          onRevoke={(assignment) => void onRevoke(assignment)}
          revokingKeys={revoking}
        />
      </section>
      <section aria-labelledby="agent-roles-heading" className="flex flex-col gap-3">
        <h3 id="agent-roles-heading" className="text-base font-semibold text-text-primary">
          Roles
        </h3>
        <RoleCatalogue scope={SCOPE} roles={roles.data ?? []} isLoading={roles.isLoading} error={roles.error} />
      </section>
    </div>
  );
}
