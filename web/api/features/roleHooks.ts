import type { RoleAssignmentKey } from "../groups/org";
import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import { useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { orgPermissionsKeys } from "./keys";

export function useRoleAssignments(scopeType: string, scopeId?: string) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: orgPermissionsKeys.assignments(scopeType, scopeId ?? ""),
    queryFn: () => api.org.listAssignmentsAtScope(scopeType, scopeId),
    answer: answers.roleAssignments,
    enabled: !!scopeId,
  });
}

/** The organisation's roles need no scope id; any narrower scope waits for one. */
export function useRoles({ scope, scopeId }: { scope: string; scopeId?: string }) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: orgPermissionsKeys.roles(scope, scopeId ?? ""),
    queryFn: () => api.org.listRoles({ scope, scopeId }),
    answer: answers.roles,
    enabled: scope === "org" || !!scopeId,
  });
}

export function useDeleteRoleAssignment() {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (assignment: RoleAssignmentKey) => api.org.deleteRoleAssignment(assignment), invalidates: ({ scopeType, scopeId }) => [orgPermissionsKeys.assignments(scopeType, scopeId)] });
}
