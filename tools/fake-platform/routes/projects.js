// Projects: the tree, status, members, assigned teams and goals. The team
// assignments are shared with teams.js; shared files live in scope-files.js.

import { ok, fail } from "../lib/router.js";
import { daysAgo, newId, notFound, nowIso, pick, storedName } from "./shared/records.js";
import { registerMembers, registerTree, subtreeIds } from "./shared/workspace.js";

const STATUSES = ["active", "completed", "archived"];
const GOAL_STATUSES = ["todo", "in-progress", "done"];

function seedProjects() {
  const project = (projectId, name, description, status, parentProjectId, members, goals, days) => ({
    projectId, name, description, status, parentProjectId, members, goals, createdAt: daysAgo(days),
  });
  const member = (memberId, memberType, role = "member") => ({ memberId, memberType, role, addedAt: daysAgo(9) });
  const goal = (goalId, title, status, description = null) => ({ goalId, title, status, description });
  return [
    project("proj_desktop", "Desktop app", "Ship the desktop client for Windows.", "active", null,
      [member("user_maya", "human", "admin"), member("agt_juniper3q", "agent")],
      [goal("goal_beta", "Public beta", "in-progress", "Invite the first 500 users."), goal("goal_signing", "Code signing", "done"), goal("goal_updater", "Background updates", "todo")], 50),
    project("proj_desktop_voice", "Voice calls", "Talk to agents from the desktop.", "active", "proj_desktop",
      [member("user_tom", "human")], [goal("goal_latency", "Under 300 ms round trip", "todo")], 20),
    project("proj_launch", "Spring launch", "Campaign for the spring release.", "active", null,
      [member("user_priya", "human", "admin"), member("agt_atlas7k2m", "agent")], [goal("goal_press", "Press kit", "in-progress")], 25),
    project("proj_audit", "FY25 audit", "Year-end books and audit support.", "completed", null,
      [member("agt_ledger9x", "agent")], [goal("goal_close", "Close the books", "done")], 120),
    project("proj_legacy", "Legacy CRM migration", null, "archived", null, [], [], 300),
  ];
}

export function register(router, state) {
  state.define("projects", seedProjects, { empty: () => [] });

  const projects = () => state.get("projects");
  const find = (projectId) => projects().find((p) => p.projectId === projectId);
  const assignments = () => state.get("teamProjects");
  const view = (p) => ({
    ...pick(p, ["projectId", "name", "description", "status", "parentProjectId", "createdAt"]),
    memberCount: p.members.length,
    teamCount: assignments().filter((a) => a.projectId === p.projectId).length,
    subProjectCount: projects().filter((c) => c.parentProjectId === p.projectId).length,
  });
  const withProject = (handler) => (ctx) => {
    const project = find(ctx.params.projectId);
    return project ? handler(project, ctx) : notFound("Project");
  };

  router.get("/org/projects", ({ query }) => {
    const parent = query.get("parentProjectId") || null;
    const status = query.get("status");
    const list = projects().filter((p) => (p.parentProjectId ?? null) === parent && (!status || p.status === status));
    return ok({ projects: list.map(view) });
  });

  router.post("/org/projects", ({ body }) => {
    if (!body?.name || !String(body.name).trim()) return fail(400, "Project name is required");
    if (body.parentProjectId && !find(body.parentProjectId)) return notFound("Parent project");
    const project = {
      projectId: newId("proj"), name: storedName(body.name), description: body.description ?? null, status: "active",
      parentProjectId: body.parentProjectId ?? null, members: [], goals: [], createdAt: nowIso(),
    };
    projects().push(project);
    return ok(view(project), 201);
  });

  router.get("/org/projects/:projectId", withProject((p) => ok(view(p))));
  router.patch("/org/projects/:projectId", withProject((p, { body }) => {
    if (body?.status !== undefined && !STATUSES.includes(body.status)) return fail(400, "Unknown status");
    Object.assign(p, pick(body, ["name", "description", "status"]));
    return ok(view(p));
  }));
  // A project goes with its sub-projects, memberships, assignments and goals.
  router.delete("/org/projects/:projectId", withProject((p) => {
    const gone = subtreeIds(projects(), "projectId", "parentProjectId", p.projectId);
    state.set("projects", projects().filter((x) => !gone.has(x.projectId)));
    state.set("teamProjects", assignments().filter((a) => !gone.has(a.projectId)));
    return ok({ deleted: true, projectIds: [...gone] });
  }));
  router.post("/org/projects/:projectId/archive", withProject((p) => ok(view(Object.assign(p, { status: "archived" })))));
  router.post("/org/projects/:projectId/reactivate", withProject((p) => ok(view(Object.assign(p, { status: "active" })))));

  registerTree(router, {
    base: "/org/projects/:projectId", what: "project", idKey: "projectId", parentKey: "parentProjectId",
    records: projects, withRecord: withProject, view,
  });

  registerMembers(router, "/org/projects/:projectId", "Project", ({ params }) => find(params.projectId)?.members ?? null);

  router.get("/org/projects/:projectId/teams", withProject((p) => {
    const teams = state.has("teams") ? state.get("teams") : [];
    const list = assignments()
      .filter((a) => a.projectId === p.projectId)
      .map((a) => ({ teamId: a.teamId, name: teams.find((t) => t.teamId === a.teamId)?.name ?? a.teamId, assignedAt: a.assignedAt }));
    return ok({ teams: list });
  }));
  router.post("/org/projects/:projectId/teams", withProject((p, { body }) => {
    if (!body?.teamId) return fail(400, "teamId is required");
    if (assignments().some((a) => a.projectId === p.projectId && a.teamId === body.teamId)) return fail(409, "Team already assigned");
    const assignment = { teamId: body.teamId, projectId: p.projectId, assignedAt: nowIso() };
    assignments().push(assignment);
    return ok(assignment, 201);
  }));
  router.delete("/org/projects/:projectId/teams/:teamId", withProject((p, { params }) => {
    const kept = assignments().filter((a) => !(a.projectId === p.projectId && a.teamId === params.teamId));
    if (kept.length === assignments().length) return notFound("Team assignment");
    state.set("teamProjects", kept);
    return ok({ removed: true });
  }));

  router.get("/org/projects/:projectId/goals", withProject((p) => ok({ goals: p.goals })));
  router.post("/org/projects/:projectId/goals", withProject((p, { body }) => {
    if (!body?.title || !String(body.title).trim()) return fail(400, "Goal title is required");
    const goal = { goalId: newId("goal"), title: String(body.title).trim(), description: body.description ?? null, status: GOAL_STATUSES.includes(body.status) ? body.status : "todo" };
    p.goals.push(goal);
    return ok(goal, 201);
  }));
  router.patch("/org/projects/:projectId/goals/:goalId", withProject((p, { params, body }) => {
    const goal = p.goals.find((g) => g.goalId === params.goalId);
    if (!goal) return notFound("Goal");
    if (body?.status !== undefined && !GOAL_STATUSES.includes(body.status)) return fail(400, "Unknown goal status");
    return ok(Object.assign(goal, pick(body, ["title", "description", "status"])));
  }));
  router.delete("/org/projects/:projectId/goals/:goalId", withProject((p, { params }) => {
    const index = p.goals.findIndex((g) => g.goalId === params.goalId);
    if (index < 0) return notFound("Goal");
    p.goals.splice(index, 1);
    return ok({ deleted: true });
  }));
}
