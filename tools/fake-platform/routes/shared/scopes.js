// The three owners of knowledge and shared files: the organisation, a team
// and a project, each under its own path prefix.

import { fail } from "../../lib/router.js";

/** Path prefix, how the owner is named in state, and whether it exists. */
export const SCOPES = [
  { prefix: "/org", key: () => "org", exists: () => true },
  {
    prefix: "/org/teams/:teamId",
    key: ({ teamId }) => `team:${teamId}`,
    exists: (state, { teamId }) => state.get("teams").some((t) => t.teamId === teamId),
  },
  {
    prefix: "/org/projects/:projectId",
    key: ({ projectId }) => `project:${projectId}`,
    exists: (state, { projectId }) => state.get("projects").some((p) => p.projectId === projectId),
  },
];

/**
 * Calls `register(prefix, wrap)` once per scope; `wrap(handler)` turns a
 * handler of (scopeKey, ctx) into a route handler that answers 404 for an
 * unknown team or project.
 */
export function forEachScope(state, register) {
  for (const scope of SCOPES) {
    const wrap = (handler) => (ctx) =>
      scope.exists(state, ctx.params) ? handler(scope.key(ctx.params), ctx) : fail(404, "Scope not found");
    register(scope.prefix, wrap);
  }
}
