// An organisation's teams: the tree, members and the projects assigned to them.
// Shared files of a team live in scope-files.js.

import { ok, fail } from "../lib/router.js";
import { daysAgo, newId, notFound, nowIso, pick, storedName } from "./shared/records.js";
import { registerMembers, registerTree, subtreeIds } from "./shared/workspace.js";

function seedTeams() {
  const team = (teamId, name, description, parentTeamId, members, days) => ({
    teamId, name, description, parentTeamId, members, createdAt: daysAgo(days),
  });
  const human = (memberId, role = "member") => ({ memberId, memberType: "human", role, addedAt: daysAgo(20) });
  const bot = (memberId) => ({ memberId, memberType: "agent", role: "member", addedAt: daysAgo(10) });
  return [
    team("team_eng", "Engineering", "Builds and runs the product.", null, [human("user_maya", "admin"), human("user_tom"), bot("agt_juniper3q")], 90),
    team("team_platform", "Platform", "Infrastructure and developer tooling.", "team_eng", [human("user_tom", "admin"), bot("agt_juniper3q")], 60),
    team("team_sre", "Site reliability", "On-call, incident reviews and capacity planning.", "team_platform", [human("user_omar", "admin")], 40),
    team("team_growth", "Growth", "Marketing, sales and partnerships.", null, [human("user_priya", "admin"), bot("agt_atlas7k2m")], 45),
    team("team_finance", "Finance", null, null, [human("user_maya"), bot("agt_ledger9x")], 30),
  ];
}

/** Which projects each team works on: { teamId, projectId, assignedAt }. */
function seedAssignments() {
  return [
    { teamId: "team_eng", projectId: "proj_desktop", assignedAt: daysAgo(40) },
    { teamId: "team_platform", projectId: "proj_desktop", assignedAt: daysAgo(35) },
    { teamId: "team_growth", projectId: "proj_launch", assignedAt: daysAgo(20) },
    { teamId: "team_finance", projectId: "proj_audit", assignedAt: daysAgo(15) },
  ];
}

export function register(router, state) {
  state.define("teams", seedTeams, { empty: () => [] });
  state.define("teamProjects", seedAssignments, { empty: () => [] });

  const teams = () => state.get("teams");
  const find = (teamId) => teams().find((t) => t.teamId === teamId);
  const view = (t) => ({
    ...pick(t, ["teamId", "name", "description", "parentTeamId", "createdAt"]),
    memberCount: t.members.length,
    subTeamCount: teams().filter((c) => c.parentTeamId === t.teamId).length,
  });
  const withTeam = (handler) => (ctx) => {
    const team = find(ctx.params.teamId);
    return team ? handler(team, ctx) : notFound("Team");
  };

  router.get("/org/teams", ({ query }) => {
    const parent = query.get("parentTeamId") || null;
    return ok({ teams: teams().filter((t) => (t.parentTeamId ?? null) === parent).map(view) });
  });

  router.post("/org/teams", ({ body }) => {
    if (!body?.name || !String(body.name).trim()) return fail(400, "Team name is required");
    if (body.parentTeamId && !find(body.parentTeamId)) return notFound("Parent team");
    const team = { teamId: newId("team"), name: storedName(body.name), description: body.description ?? null, parentTeamId: body.parentTeamId ?? null, members: [], createdAt: nowIso() };
    teams().push(team);
    return ok(view(team), 201);
  });

  router.get("/org/teams/:teamId", withTeam((t) => ok(view(t))));
  router.patch("/org/teams/:teamId", withTeam((t, { body }) => {
    Object.assign(t, pick(body, ["name", "description"]));
    return ok(view(t));
  }));
  // A team goes with its whole subtree: sub-teams, memberships, assignments.
  router.delete("/org/teams/:teamId", withTeam((t) => {
    const gone = subtreeIds(teams(), "teamId", "parentTeamId", t.teamId);
    state.set("teams", teams().filter((x) => !gone.has(x.teamId)));
    state.set("teamProjects", state.get("teamProjects").filter((a) => !gone.has(a.teamId)));
    return ok({ deleted: true, teamIds: [...gone] });
  }));

  registerTree(router, { base: "/org/teams/:teamId", what: "team", idKey: "teamId", parentKey: "parentTeamId", records: teams, withRecord: withTeam, view });

  registerMembers(router, "/org/teams/:teamId", "Team", ({ params }) => find(params.teamId)?.members ?? null);

  router.get("/org/teams/:teamId/projects", withTeam((t) => {
    const projects = state.has("projects") ? state.get("projects") : [];
    const list = state
      .get("teamProjects")
      .filter((a) => a.teamId === t.teamId)
      .map((a) => ({ projectId: a.projectId, name: projects.find((p) => p.projectId === a.projectId)?.name ?? a.projectId, assignedAt: a.assignedAt }));
    return ok({ projects: list });
  }));
}
