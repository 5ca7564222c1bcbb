import type { ApiClient } from "../client";
import type { Team, TeamMember } from "../types";
import { filePath, path } from "./path";
import { component } from "./query";
import { send, type CallOptions } from "./send";

export interface FileUploadTarget {
  uploadUrl: string;
  [key: string]: unknown;
}

type Body = Record<string, unknown>;

export class TeamsApi {
  constructor(readonly client: ApiClient) {}

  listTeams(parentTeamId?: string) {
    const query = parentTeamId ? `?parentTeamId=${component(parentTeamId)}` : "";
    return send<{ teams: Team[] }>(this.client, path`/org/teams`, { query });
  }

  getTeam(teamId: string) {
    return send<Team>(this.client, path`/org/teams/${teamId}`);
  }

  createTeam(input: Body, options: CallOptions = {}) {
    return send<Team>(this.client, path`/org/teams`, { method: "POST", json: input, ...options });
  }

  updateTeam(teamId: string, patch: Body) {
    return send<Team>(this.client, path`/org/teams/${teamId}`, { method: "PATCH", json: patch });
  }

  deleteTeam(teamId: string) {
    return send<unknown>(this.client, path`/org/teams/${teamId}`, { method: "DELETE" });
  }

  getTeamAncestors(teamId: string) {
    return send<{ ancestors: Team[] }>(this.client, path`/org/teams/${teamId}/ancestors`);
  }

  reparentTeam(teamId: string, parentTeamId: string | null) {
    return send<Team>(this.client, path`/org/teams/${teamId}/reparent`, { method: "POST", json: { parentTeamId } });
  }

  listTeamMembers(teamId: string) {
    return send<{ members: TeamMember[] }>(this.client, path`/org/teams/${teamId}/members`);
  }

  addTeamMember(teamId: string, member: Body) {
    return send<unknown>(this.client, path`/org/teams/${teamId}/members`, { method: "POST", json: member });
  }

  removeTeamMember(teamId: string, memberId: string) {
    return send<unknown>(this.client, path`/org/teams/${teamId}/members/${memberId}`, { method: "DELETE" });
  }

  updateTeamMemberRole(teamId: string, memberId: string, role: string) {
    return send<unknown>(this.client, path`/org/teams/${teamId}/members/${memberId}`, { method: "PATCH", json: { role } });
  }

  listProjectsForTeam(teamId: string) {
    return send<{ projects: unknown[] }>(this.client, path`/org/teams/${teamId}/projects`);
  }

  listTeamFiles(teamId: string) {
    return send<unknown>(this.client, path`/org/teams/${teamId}/files`);
  }

  getTeamFileUploadUrl(teamId: string, fileName: string, contentType: string) {
    return send<FileUploadTarget>(this.client, path`/org/teams/${teamId}/files`, {
      method: "POST",
      json: { fileName, contentType },
    });
  }

  getTeamFileDownloadUrl(teamId: string, file: string) {
    return send<unknown>(this.client, path`/org/teams/${teamId}/files/${filePath(file)}`);
  }

  deleteTeamFile(teamId: string, file: string) {
    return send<unknown>(this.client, path`/org/teams/${teamId}/files/${filePath(file)}`, { method: "DELETE" });
  }
}
