// The workspace screens as the rest of the web UI sees them.
export { formatCount, formatWorkspaceDate } from "./format";
export { goalProgress, nextGoalStatus, goalStatusVariant, projectStatusVariant, PROJECT_STATUSES } from "./goals";
export { teamQueryKeys } from "./teams/keys";
export { useTeam, useTeamAncestors, useTeamMembers, useTeamProjects, useTeams } from "./teams/hooks";
export { TeamsPage, TeamLevelBreadcrumb } from "./teams/TeamsPage";
export { TeamDetailPage, TeamBreadcrumb } from "./teams/TeamDetailPage";
export { TeamMembersTab } from "./teams/TeamMembersTab";
export { TeamProjectsTab } from "./teams/TeamProjectsTab";
export { SubTeamsTab } from "./teams/SubTeamsTab";
export { TeamSettingsTab } from "./teams/TeamSettingsTab";
export { projectQueryKeys } from "./projects/keys";
export {
  useProject,
  useProjectAncestors,
  useProjectGoals,
  useProjectMembers,
  useProjects,
  useProjectTeams,
} from "./projects/hooks";
export { ProjectsPage, ProjectLevelBreadcrumb } from "./projects/ProjectsPage";
export { ProjectDetailPage, ProjectBreadcrumb } from "./projects/ProjectDetailPage";
export { ProjectOverviewTab } from "./projects/ProjectOverviewTab";
export { ProjectGoalsTab } from "./projects/ProjectGoalsTab";
export { ProjectTeamsTab } from "./projects/ProjectTeamsTab";
export { SubProjectsTab } from "./projects/SubProjectsTab";
export { ProjectSettingsTab } from "./projects/ProjectSettingsTab";
export { ScopeFilesPanel } from "./files/ScopeFilesPanel";
export type { ScopeType } from "./files/scopeFiles";
export * from "./knowledge";
export * from "./files";
export { SecretsList, type SecretsListProps } from "./secrets/SecretsList";
export { SecretCard } from "./secrets/SecretCard";
export { SecretEditor, type SecretEditorProps } from "./secrets/SecretEditor";
export { SecretField, type SecretFieldProps } from "./secrets/SecretField";
export { SecretHistory, type SecretHistoryProps } from "./secrets/SecretHistory";
export { platformFilter, type SecretListFilter } from "./secrets/secretFilter";
export type { FieldWrite, MetadataWrite } from "./secrets/secretForm";
export { RoleAssignments, type RoleAssignmentsProps } from "./roles/RoleAssignments";
export { RoleCatalogue, type RoleCatalogueProps } from "./roles/RoleCatalogue";
export { RoleCard } from "./roles/RoleCard";
export { roleAssignmentKey } from "./roles/roleAssignments";
export { MemoryPalace, type MemoryPalaceProps } from "./memory/MemoryPalace";
export { MemoryTimelineEntry } from "./memory/MemoryTimelineEntry";
export { MemorySearch, type MemorySearchProps } from "./memory/MemorySearch";
export { MemoryFactRow } from "./memory/MemoryFactRow";
export { MemoryItem, type MemoryItemProps } from "./memory/MemoryItem";
export { formatMemoryAge } from "./memory/memoryFormat";
export { useMemorySearchView } from "./memory/useMemorySearchView";
export { MemoryBrowser, type MemoryBrowserProps } from "./memory/MemoryBrowser";
