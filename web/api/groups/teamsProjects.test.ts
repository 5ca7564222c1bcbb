// @vitest-environment node
import { describe } from "vitest";
import { json, requestTable, type RequestRow } from "./requestTable";

const teams: RequestRow[] = [
  ["listTeams without a parent", (api) => api.teams.listTeams(), "GET", "/org/teams"],
  ["listTeams encodes the parent as a URI component", (api) => api.teams.listTeams("team one"), "GET", "/org/teams?parentTeamId=team%20one"],
  ["getTeam", (api) => api.teams.getTeam("t1"), "GET", "/org/teams/t1"],
  ["createTeam", (api) => api.teams.createTeam({ name: "Ops", parentTeamId: null }), "POST", "/org/teams", json({ name: "Ops", parentTeamId: null })],
  ["updateTeam", (api) => api.teams.updateTeam("t1", { name: "Ops 2" }), "PATCH", "/org/teams/t1", json({ name: "Ops 2" })],
  ["deleteTeam", (api) => api.teams.deleteTeam("t1"), "DELETE", "/org/teams/t1"],
  ["getTeamAncestors", (api) => api.teams.getTeamAncestors("t1"), "GET", "/org/teams/t1/ancestors"],
  ["reparentTeam", (api) => api.teams.reparentTeam("t1", "t0"), "POST", "/org/teams/t1/reparent", json({ parentTeamId: "t0" })],
  ["listTeamMembers", (api) => api.teams.listTeamMembers("t1"), "GET", "/org/teams/t1/members"],
  ["addTeamMember", (api) => api.teams.addTeamMember("t1", { memberId: "u1", memberType: "human", role: "member" }), "POST", "/org/teams/t1/members", json({ memberId: "u1", memberType: "human", role: "member" })],
  ["removeTeamMember", (api) => api.teams.removeTeamMember("t1", "u/1"), "DELETE", "/org/teams/t1/members/u%2F1"],
  ["updateTeamMemberRole", (api) => api.teams.updateTeamMemberRole("t1", "u1", "admin"), "PATCH", "/org/teams/t1/members/u1", json({ role: "admin" })],
  ["listProjectsForTeam", (api) => api.teams.listProjectsForTeam("t1"), "GET", "/org/teams/t1/projects"],
  ["listTeamFiles", (api) => api.teams.listTeamFiles("t1"), "GET", "/org/teams/t1/files"],
  ["getTeamFileUploadUrl", (api) => api.teams.getTeamFileUploadUrl("t1", "plan.md", "text/markdown"), "POST", "/org/teams/t1/files", json({ fileName: "plan.md", contentType: "text/markdown" })],
  ["getTeamFileDownloadUrl keeps folders, space as %20", (api) => api.teams.getTeamFileDownloadUrl("t1", "q1/road map.md"), "GET", "/org/teams/t1/files/q1/road%20map.md"],
  ["deleteTeamFile", (api) => api.teams.deleteTeamFile("t1", "q1/a?b.md"), "DELETE", "/org/teams/t1/files/q1/a%3Fb.md"],
  ["deleteTeamFile refuses a .. piece", (api) => api.teams.deleteTeamFile("t1", "q1/../secret"), "DELETE", null],
  ["deleteTeamFile refuses a leading slash", (api) => api.teams.deleteTeamFile("t1", "/etc"), "DELETE", null],
  ["getTeam refuses ..", (api) => api.teams.getTeam(".."), "GET", null],
  ["a team id with ? and # stays in the path", (api) => api.teams.deleteTeam("a?b#c"), "DELETE", "/org/teams/a%3Fb%23c"],
];

const projects: RequestRow[] = [
  ["listProjects without arguments", (api) => api.projects.listProjects(), "GET", "/org/projects"],
  ["listProjects with only a status", (api) => api.projects.listProjects(undefined, "active"), "GET", "/org/projects?status=active"],
  ["listProjects form-encodes the parent", (api) => api.projects.listProjects("p 1", "archived"), "GET", "/org/projects?parentProjectId=p+1&status=archived"],
  ["getProject", (api) => api.projects.getProject("p1"), "GET", "/org/projects/p1"],
  ["createProject", (api) => api.projects.createProject({ name: "Launch" }), "POST", "/org/projects", json({ name: "Launch" })],
  ["updateProject", (api) => api.projects.updateProject("p1", { status: "completed" }), "PATCH", "/org/projects/p1", json({ status: "completed" })],
  ["deleteProject", (api) => api.projects.deleteProject("p1"), "DELETE", "/org/projects/p1"],
  ["archiveProject", (api) => api.projects.archiveProject("p1"), "POST", "/org/projects/p1/archive"],
  ["reactivateProject", (api) => api.projects.reactivateProject("p1"), "POST", "/org/projects/p1/reactivate"],
  ["reparentProject", (api) => api.projects.reparentProject("p1", null), "POST", "/org/projects/p1/reparent", json({ parentProjectId: null })],
  ["getProjectAncestors", (api) => api.projects.getProjectAncestors("p1"), "GET", "/org/projects/p1/ancestors"],
  ["listProjectMembers", (api) => api.projects.listProjectMembers("p1"), "GET", "/org/projects/p1/members"],
  ["addProjectMember", (api) => api.projects.addProjectMember("p1", { memberId: "agt_1", memberType: "agent", role: "member" }), "POST", "/org/projects/p1/members", json({ memberId: "agt_1", memberType: "agent", role: "member" })],
  ["removeProjectMember", (api) => api.projects.removeProjectMember("p1", "agt_1"), "DELETE", "/org/projects/p1/members/agt_1"],
  ["updateProjectMemberRole", (api) => api.projects.updateProjectMemberRole("p1", "agt_1", "admin"), "PATCH", "/org/projects/p1/members/agt_1", json({ role: "admin" })],
  ["listProjectTeams", (api) => api.projects.listProjectTeams("p1"), "GET", "/org/projects/p1/teams"],
  ["assignTeamToProject", (api) => api.projects.assignTeamToProject("p1", "t1"), "POST", "/org/projects/p1/teams", json({ teamId: "t1" })],
  ["unassignTeamFromProject", (api) => api.projects.unassignTeamFromProject("p1", "t/1"), "DELETE", "/org/projects/p1/teams/t%2F1"],
  ["listGoals", (api) => api.projects.listGoals("p1"), "GET", "/org/projects/p1/goals"],
  ["createGoal", (api) => api.projects.createGoal("p1", { title: "Ship", status: "todo" }), "POST", "/org/projects/p1/goals", json({ title: "Ship", status: "todo" })],
  ["updateGoal", (api) => api.projects.updateGoal("p1", "g1", { status: "done" }), "PATCH", "/org/projects/p1/goals/g1", json({ status: "done" })],
  ["deleteGoal", (api) => api.projects.deleteGoal("p1", "g1"), "DELETE", "/org/projects/p1/goals/g1"],
  ["deleteGoal refuses a . goal", (api) => api.projects.deleteGoal("p1", "."), "DELETE", null],
  ["listProjectFiles", (api) => api.projects.listProjectFiles("p1"), "GET", "/org/projects/p1/files"],
  ["getProjectFileUploadUrl", (api) => api.projects.getProjectFileUploadUrl("p1", "a.pdf", "application/pdf"), "POST", "/org/projects/p1/files", json({ fileName: "a.pdf", contentType: "application/pdf" })],
  ["getProjectFileDownloadUrl", (api) => api.projects.getProjectFileDownloadUrl("p1", "specs/v2/a b.pdf"), "GET", "/org/projects/p1/files/specs/v2/a%20b.pdf"],
  ["deleteProjectFile", (api) => api.projects.deleteProjectFile("p1", "a.pdf"), "DELETE", "/org/projects/p1/files/a.pdf"],
  ["deleteProjectFile refuses a trailing slash", (api) => api.projects.deleteProjectFile("p1", "specs/"), "DELETE", null],
];

const msTeams: RequestRow[] = [
  ["createBot", (api) => api.msTeams.createBot({ agentId: "agt_1" }), "POST", "/microsoft/apps/create", json({ agentId: "agt_1" })],
  ["listTeamsChannels", (api) => api.msTeams.listTeamsChannels("agt_1"), "GET", "/microsoft/agents/agt_1/channels"],
  ["sendTeamsMessage", (api) => api.msTeams.sendTeamsMessage("agt_1", { text: "hi" }), "POST", "/microsoft/agents/agt_1/send", json({ text: "hi" })],
  ["disconnectMicrosoft", (api) => api.msTeams.disconnectMicrosoft("a/b"), "DELETE", "/microsoft/agents/a%2Fb/account"],
];

describe("teams requests", () => requestTable(teams));
describe("projects requests", () => requestTable(projects));
describe("msTeams requests", () => requestTable(msTeams));
