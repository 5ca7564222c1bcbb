// Query keys of the team pages. The root ["teams"] addresses them all; a
// team's own key ["teams", id] is a prefix of its members, ancestors,
// projects and files.
export const teamQueryKeys = {
  all: ["teams"] as const,
  list: (parentTeamId?: string) => (parentTeamId ? (["teams", "list", parentTeamId] as const) : (["teams", "list"] as const)),
  detail: (teamId: string) => ["teams", teamId] as const,
  members: (teamId: string) => ["teams", teamId, "members"] as const,
  ancestors: (teamId: string) => ["teams", teamId, "ancestors"] as const,
  projects: (teamId: string) => ["teams", teamId, "projects"] as const,
  files: (teamId: string) => ["teams", teamId, "files"] as const,
};
