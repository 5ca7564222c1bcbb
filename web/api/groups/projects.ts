import type { ApiClient } from "../client";
import type { Project, ProjectGoal, Team, TeamMember } from "../types";
import { filePath, path } from "./path";
import { optionalQuery } from "./query";
import { send, type CallOptions } from "./send";
import type { FileUploadTarget } from "./teams";

type Body = Record<string, unknown>;

export class ProjectsApi {
  constructor(readonly client: ApiClient) {}

  listProjects(parentProjectId?: string, status?: string) {
    return send<{ projects: Project[] }>(this.client, path`/org/projects`, {
      query: optionalQuery({ parentProjectId, status }),
    });
  }

  getProject(projectId: string) {
    return send<Project>(this.client, path`/org/projects/${projectId}`);
  }

  createProject(input: Body, options: CallOptions = {}) {
    return send<Project>(this.client, path`/org/projects`, { method: "POST", json: input, ...options });
  }

  updateProject(projectId: string, patch: Body) {
    return send<Project>(this.client, path`/org/projects/${projectId}`, { method: "PATCH", json: patch });
  }

  deleteProject(projectId: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}`, { method: "DELETE" });
  }

  archiveProject(projectId: string) {
    return send<Project>(this.client, path`/org/projects/${projectId}/archive`, { method: "POST" });
  }

  reactivateProject(projectId: string) {
    return send<Project>(this.client, path`/org/projects/${projectId}/reactivate`, { method: "POST" });
  }

  reparentProject(projectId: string, parentProjectId: string | null) {
    return send<Project>(this.client, path`/org/projects/${projectId}/reparent`, {
      method: "POST",
      json: { parentProjectId },
    });
  }

  getProjectAncestors(projectId: string) {
    return send<{ ancestors: Project[] }>(this.client, path`/org/projects/${projectId}/ancestors`);
  }

  listProjectMembers(projectId: string) {
    return send<{ members: TeamMember[] }>(this.client, path`/org/projects/${projectId}/members`);
  }

  addProjectMember(projectId: string, member: Body) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/members`, { method: "POST", json: member });
  }

  removeProjectMember(projectId: string, memberId: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/members/${memberId}`, { method: "DELETE" });
  }

  updateProjectMemberRole(projectId: string, memberId: string, role: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/members/${memberId}`, {
      method: "PATCH",
      json: { role },
    });
  }

  listProjectTeams(projectId: string) {
    return send<{ teams: Team[] }>(this.client, path`/org/projects/${projectId}/teams`);
  }

  assignTeamToProject(projectId: string, teamId: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/teams`, { method: "POST", json: { teamId } });
  }

  unassignTeamFromProject(projectId: string, teamId: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/teams/${teamId}`, { method: "DELETE" });
  }

  listGoals(projectId: string) {
    return send<{ goals: ProjectGoal[] }>(this.client, path`/org/projects/${projectId}/goals`);
  }

  createGoal(projectId: string, goal: Body) {
    return send<ProjectGoal>(this.client, path`/org/projects/${projectId}/goals`, { method: "POST", json: goal });
  }

  updateGoal(projectId: string, goalId: string, patch: Body) {
    return send<ProjectGoal>(this.client, path`/org/projects/${projectId}/goals/${goalId}`, { method: "PATCH", json: patch });
  }

  deleteGoal(projectId: string, goalId: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/goals/${goalId}`, { method: "DELETE" });
  }

  listProjectFiles(projectId: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/files`);
  }

  getProjectFileUploadUrl(projectId: string, fileName: string, contentType: string) {
    return send<FileUploadTarget>(this.client, path`/org/projects/${projectId}/files`, {
      method: "POST",
      json: { fileName, contentType },
    });
  }

  getProjectFileDownloadUrl(projectId: string, file: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/files/${filePath(file)}`);
  }

  deleteProjectFile(projectId: string, file: string) {
    return send<unknown>(this.client, path`/org/projects/${projectId}/files/${filePath(file)}`, { method: "DELETE" });
  }
}
