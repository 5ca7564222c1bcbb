import { FolderKanban } from "lucide-react";
import { path } from "../../api";
import { Tabs } from "../../ui";
import { formatListCount, formatWorkspaceDate } from "../format";
import { ScopeFilesPanel } from "../files/ScopeFilesPanel";
import { LinkBreadcrumb } from "../shared/Breadcrumbs";
import { DetailHeader } from "../shared/DetailHeader";
import { DetailPage } from "../shared/DetailPage";
import { KnowledgePanel } from "../knowledge/KnowledgePanel";
import { useInvalidate } from "../shared/useAction";
import { useTabParam } from "../shared/useUrlParam";
import { useProject, useProjectAncestors, useProjectMembers, useProjects, useProjectTeams } from "./hooks";
import { projectQueryKeys } from "./keys";
import { ProjectStatusBadge } from "./ProjectCard";
import { ProjectGoalsTab } from "./ProjectGoalsTab";
import { ProjectOverviewTab } from "./ProjectOverviewTab";
import { ProjectSettingsTab } from "./ProjectSettingsTab";
import { ProjectTeamsTab } from "./ProjectTeamsTab";
import { SubProjectsTab } from "./SubProjectsTab";

const TABS = [
  { key: "overview", label: "Overview" },
  { key: "goals", label: "Goals" },
  { key: "teams", label: "Teams" },
  { key: "files", label: "Files" },
  { key: "knowledge", label: "Knowledge" },
  { key: "sub-projects", label: "Sub-projects" },
  { key: "settings", label: "Settings" },
];
const TAB_KEYS = TABS.map((tab) => tab.key);
const TEXTS = { noun: "Project", loadingLabel: "Loading project", listPath: "/projects", listLabel: "Projects" };

/** "Projects / Desktop app": links to the list and to each ancestor's page. */
export function ProjectBreadcrumb({ projectId }: { projectId: string }) {
  const ancestors = useProjectAncestors(projectId).data ?? [];
  return (
    <LinkBreadcrumb
      rootLabel="Projects"
      rootTo="/projects"
      ancestors={ancestors.map((a) => ({ id: a.projectId, name: a.name }))}
      itemTo={(id) => path`/projects/${id}`}
    />
  );
}

/** The page of the project `id`, as its address names it. */
export function ProjectDetailPage({ id }: { id: string | undefined }) {
  const project = useProject(id);
  const members = useProjectMembers(id);
  const teams = useProjectTeams(id);
  const subProjects = useProjects(id ?? "");
  const invalidate = useInvalidate();
  const [tab, selectTab] = useTabParam(TAB_KEYS, "overview");

  return (
    <DetailPage id={id} query={project} texts={TEXTS}>
      {(record, projectId) => (
        <>
          <ProjectBreadcrumb projectId={projectId} />
          <DetailHeader
            icon={<FolderKanban size={22} aria-hidden="true" />}
            title={record.name}
            badge={<ProjectStatusBadge status={record.status} />}
            facts={[
              ...(record.description ? [record.description] : []),
              formatListCount(members, "member"),
              formatListCount(teams, "team"),
              formatListCount(subProjects, "sub-project"),
              ...(record.createdAt ? [`Created ${formatWorkspaceDate(record.createdAt)}`] : []),
            ]}
          />
          <Tabs tabs={TABS} active={tab} onChange={selectTab} />
          <div role="tabpanel" aria-label={TABS.find((t) => t.key === tab)?.label}>
            {tab === "overview" && <ProjectOverviewTab projectId={projectId} />}
            {tab === "goals" && <ProjectGoalsTab projectId={projectId} />}
            {tab === "teams" && <ProjectTeamsTab projectId={projectId} />}
            {tab === "files" && <ScopeFilesPanel scopeType="project" scopeId={projectId} />}
            {tab === "knowledge" && <KnowledgePanel scope="project" scopeId={projectId} />}
            {tab === "sub-projects" && <SubProjectsTab projectId={projectId} />}
            {tab === "settings" && (
              <ProjectSettingsTab projectId={projectId} project={record} onUpdated={() => invalidate(projectQueryKeys.all)} />
            )}
          </div>
        </>
      )}
    </DetailPage>
  );
}
