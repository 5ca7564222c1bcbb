// Without an id the per-project hooks key on "" and stay idle.
import { useProjectsApi } from "../../api";
import { useLevelList, useRecord, useRecordList } from "../query";
import { answers } from "../records";
import { projectQueryKeys } from "./keys";

/** The projects directly under `parentProjectId` (the top level without one), of one status or all. */
export function useProjects(parentProjectId?: string, status?: string) {
  const projects = useProjectsApi();
  const load = () => projects.listProjects(parentProjectId, status);
  return useLevelList(projectQueryKeys.list(parentProjectId, status), load, answers.projects);
}

export function useProject(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecord(projectQueryKeys.detail(id), () => projects.getProject(id), answers.projectFor(id), id !== "");
}

export function useProjectMembers(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.members(id), () => projects.listProjectMembers(id), answers.projectMembers, id !== "");
}

export function useProjectTeams(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.teams(id), () => projects.listProjectTeams(id), answers.projectTeams, id !== "");
}

export function useProjectGoals(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.goals(id), () => projects.listGoals(id), answers.projectGoals, id !== "");
}

export function useProjectAncestors(projectId: string | undefined) {
  const projects = useProjectsApi();
  const id = projectId ?? "";
  return useRecordList(projectQueryKeys.ancestors(id), () => projects.getProjectAncestors(id), answers.projectAncestors, id !== "");
}
