import { useQuery } from "@tanstack/react-query";
import type { RoleAssignmentKey } from "../groups/org";
import { unwrap } from "../result";
import { useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { orgPermissionsKeys } from "./keys";

export function useRoleAssignments(scopeType: string, scopeId?: string) {
  const api = useFeaturesApi();
  return useQuery({
    queryKey: orgPermissionsKeys.assignments(scopeType, scopeId ?? ""),
    queryFn: async () => unwrap(await api.org.listAssignmentsAtScope(scopeType, scopeId)).assignments,
    enabled: !!scopeId,
  });
}

/** The organisation's roles need no scope id; any narrower scope waits for one. */
export function useRoles({ scope, scopeId }: { scope: string; scopeId?: string }) {
  const api = useFeaturesApi();
  return useQuery({
    queryKey: orgPermissionsKeys.roles(scope, scopeId ?? ""),
    queryFn: async () => unwrap(await api.org.listRoles({ scope, scopeId })).roles,
    enabled: scope === "org" || !!scopeId,
  });
}

export function useDeleteRoleAssignment() {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (assignment: RoleAssignmentKey) => api.org.deleteRoleAssignment(assignment), invalidates: ({ scopeType, scopeId }) => [orgPermissionsKeys.assignments(scopeType, scopeId)] });
}
