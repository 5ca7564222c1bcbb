// Without an id the per-project hooks key on "" and stay idle.
import { useProjectsApi } from "../../api";
import { useRecord, useRecordList } from "../query";
import { GoalRecord, MemberRecord, ProjectAncestor, ProjectRecord, TeamAssignment } from "../records";
import { projectQueryKeys } from "./keys";

/** The projects directly under `parentProjectId` (the top level without one), of one status or all. */
export function useProjects(parentProjectId?: string, status?: string) {
  const projects = useProjectsApi();
  const load = () => projects.listProjects(parentProjectId, status);
  return useRecordList(projectQueryKeys.list(parentProjectId, status), load, ProjectRecord, "projects");
}

export function useProject(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecord(projectQueryKeys.detail(id), () => projects.getProject(id), ProjectRecord, "The project could not be read", id !== "");
}

export function useProjectMembers(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.members(id), () => projects.listProjectMembers(id), MemberRecord, "members", id !== "");
}

export function useProjectTeams(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.teams(id), () => projects.listProjectTeams(id), TeamAssignment, "teams", id !== "");
}

export function useProjectGoals(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.goals(id), () => projects.listGoals(id), GoalRecord, "goals", id !== "");
}

export function useProjectAncestors(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.ancestors(id), () => projects.getProjectAncestors(id), ProjectAncestor, "ancestors", id !== "");
}
