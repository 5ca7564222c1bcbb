// Without an id the per-team hooks key on "" and stay idle.
import { useTeamsApi } from "../../api";
import { useLevelList, useRecord, useRecordList } from "../query";
import { answers } from "../records";
import { teamQueryKeys } from "./keys";

/** The teams directly under `parentTeamId`, or the top level without one. */
export function useTeams(parentTeamId?: string) {
  const teams = useTeamsApi();
  return useLevelList(teamQueryKeys.list(parentTeamId), () => teams.listTeams(parentTeamId), answers.teams);
}

export function useTeam(teamId: string | undefined) {
  const teams = useTeamsApi();
  const id = teamId ?? "";
  return useRecord(teamQueryKeys.detail(id), () => teams.getTeam(id), answers.teamFor(id), id !== "");
}

export function useTeamMembers(teamId: string | undefined) {
  const teams = useTeamsApi();
  const id = teamId ?? "";
  return useRecordList(teamQueryKeys.members(id), () => teams.listTeamMembers(id), answers.teamMembers, id !== "");
}

export function useTeamAncestors(teamId: string | undefined) {
  const teams = useTeamsApi();
  const id = teamId ?? "";
  return useRecordList(teamQueryKeys.ancestors(id), () => teams.getTeamAncestors(id), answers.teamAncestors, id !== "");
}

export function useTeamProjects(teamId: string | undefined) {
  const teams = useTeamsApi();
  const id = teamId ?? "";
  return useRecordList(teamQueryKeys.projects(id), () => teams.listProjectsForTeam(id), answers.teamProjects, id !== "");
}
