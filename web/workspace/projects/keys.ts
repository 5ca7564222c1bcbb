// Query keys of the project pages. The root ["projects"] addresses them all; a
// project's own key ["projects", id] is a prefix of its members, teams,
// goals, ancestors and files.
export const projectQueryKeys = {
  all: ["projects"] as const,
  /** Absent parts are left off the end; a status without a parent keeps the parent's place empty. */
  list: (parentProjectId?: string, status?: string) => {
    if (status) return ["projects", "list", parentProjectId || undefined, status] as const;
    return parentProjectId ? (["projects", "list", parentProjectId] as const) : (["projects", "list"] as const);
  },
  detail: (projectId: string) => ["projects", projectId] as const,
  members: (projectId: string) => ["projects", projectId, "members"] as const,
  teams: (projectId: string) => ["projects", projectId, "teams"] as const,
  goals: (projectId: string) => ["projects", projectId, "goals"] as const,
  ancestors: (projectId: string) => ["projects", projectId, "ancestors"] as const,
  files: (projectId: string) => ["projects", projectId, "files"] as const,
};
