import { describe, expect, it, vi } from "vitest";
import type { UseQueryResult } from "@tanstack/react-query";
import { waitFor } from "@testing-library/react";
import { expectMutation, fakeApi, featureHarness, okResult, type MutationCase } from "../testing/featureHooks";
import { orgPermissionsKeys } from "./keys";
import { useDeleteRoleAssignment, useRoleAssignments, useRoles } from "./roleHooks";

type QueryHook = () => UseQueryResult<unknown>;

describe("roles and assignments", () => {
  it.each<{ name: string; hook: QueryHook; runs: boolean }>([
    { name: "org roles without a scope id", hook: () => useRoles({ scope: "org" }), runs: true },
    { name: "agent roles without a scope id", hook: () => useRoles({ scope: "agent" }), runs: false },
    { name: "agent roles with a scope id", hook: () => useRoles({ scope: "agent", scopeId: "agt_1" }), runs: true },
    { name: "org assignments without a scope id", hook: () => useRoleAssignments("org"), runs: false },
    { name: "agent assignments with a scope id", hook: () => useRoleAssignments("agent", "agt_1"), runs: true },
  ])("$name: runs $runs", async ({ hook, runs }) => {
    const api = fakeApi({
      org: {
        listRoles: vi.fn(async () => okResult({ roles: [{ id: "role_viewer", name: "Viewer" }] })),
        listAssignmentsAtScope: vi.fn(async () => okResult({ assignments: [{ roleId: "role_viewer", subjectType: "user", subjectId: "user_tom", scopeType: "agent", scopeId: "agt_1" }] })),
      },
    });
    const { render } = featureHarness(api);
    const { result } = render(hook);
    if (runs) await waitFor(() => expect(result.current.data).toEqual([expect.objectContaining({})]));
    else expect(result.current.fetchStatus).toBe("idle");
  });

  const assignment = { roleId: "role_viewer", subjectType: "user", subjectId: "user_tom", scopeType: "agent", scopeId: "agt_1" };
  it.each([
    {
      name: "revoking",
      hook: useDeleteRoleAssignment,
      variables: assignment,
      method: ["org", "deleteRoleAssignment"],
      args: [assignment],
      keys: [orgPermissionsKeys.assignments("agent", "agt_1")],
    },
  ] as MutationCase[])("$name refreshes the assignments of that scope without waiting, then calls the handler", expectMutation);
});
