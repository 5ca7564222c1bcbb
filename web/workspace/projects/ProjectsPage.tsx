import { useNavigate } from "react-router";
import { FolderKanban } from "lucide-react";
import { path, useProjectsApi } from "../../api";
import { cn } from "../../ui";
import { PROJECT_STATUSES } from "../goals";
import { LevelBreadcrumb } from "../shared/Breadcrumbs";
import { LevelListPage } from "../shared/LevelListPage";
import { useInvalidate } from "../shared/useAction";
import { useUrlParam } from "../shared/useUrlParam";
import { useProjectAncestors, useProjects } from "./hooks";
import type { ProjectRecord } from "../records";
import { projectQueryKeys } from "./keys";
import { ProjectCard } from "./ProjectCard";

const FILTERS = [
  { value: undefined, label: "All" },
  ...PROJECT_STATUSES.map((status) => ({ value: status as string | undefined, label: status[0].toUpperCase() + status.slice(1) })),
];

/** The ancestors of the level shown, as buttons that change the level and keep the filter. */
export function ProjectLevelBreadcrumb({ parentProjectId, onSelect }: { parentProjectId: string; onSelect: (id: string | undefined) => void }) {
  const ancestors = useProjectAncestors(parentProjectId).data ?? [];
  return <LevelBreadcrumb rootLabel="Projects" ancestors={ancestors.map((a) => ({ id: a.projectId, name: a.name }))} onSelect={onSelect} />;
}

function StatusFilter({ status, onChange }: { status: string | undefined; onChange: (status: string | undefined) => void }) {
  return (
    <div role="group" aria-label="Status" className="flex flex-wrap gap-2">
      {FILTERS.map((filter) => {
        const selected = filter.value === status;
        return (
          <button
            key={filter.label}
            type="button"
            aria-pressed={selected}
            onClick={() => onChange(filter.value)}
            className={cn(
              "rounded-full border px-3 py-1 text-sm transition-colors",
              selected ? "border-accent bg-accent text-white" : "border-border text-text-secondary hover:text-text-primary",
            )}
          >
            {filter.label}
          </button>
        );
      })}
    </div>
  );
}

const TOP_EMPTY = { title: "No projects yet", description: "Create your first project to organize work.", action: "Create project" };
const SUB_EMPTY = { title: "No sub-projects yet", description: "Create a sub-project to break down this project.", action: "Create sub-project" };
const PROJECT_IDENTITY = { id: (project: ProjectRecord) => project.projectId, name: (project: ProjectRecord) => project.name };

export function ProjectsPage() {
  const navigate = useNavigate();
  const projectsApi = useProjectsApi();
  const invalidate = useInvalidate();
  const [parent, setParent] = useUrlParam("parent");
  const [status, setStatus] = useUrlParam("status");
  const projects = useProjects(parent, status);
  // A new project may not have the status filtered for; whether one was made is read from the whole level.
  const level = useProjects(parent);
  return (
    <LevelListPage
      title="Projects"
      subtitle="Organize work with goals and team assignments"
      icon={<FolderKanban size={22} aria-hidden="true" />}
      above={
        <>
          {parent && <ProjectLevelBreadcrumb parentProjectId={parent} onSelect={(id) => setParent(id)} />}
          <StatusFilter status={status} onChange={(value) => setStatus(value)} />
        </>
      }
      query={projects}
      level={level}
      levelKey={projectQueryKeys.list(parent)}
      identity={PROJECT_IDENTITY}
      empty={parent ? SUB_EMPTY : TOP_EMPTY}
      renderItem={(project) => <ProjectCard key={project.projectId} project={project} wording="counted" />}
      createTexts={{
        title: parent ? "New sub-project" : "New project",
        noun: parent ? "sub-project" : "project",
        nameLabel: "Project name",
        namePlaceholder: "e.g. Q2 Product Launch",
        descriptionPlaceholder: "What's this project about?",
      }}
      create={(body, options) => projectsApi.createProject(parent ? { ...body, parentProjectId: parent } : body, options)}
      changes={projectQueryKeys.all}
      onCreated={(project) => {
        // The whole domain: the parent's own card counts its sub-projects.
        invalidate(projectQueryKeys.all);
        const projectId = (project as { projectId?: unknown } | null)?.projectId;
        const page = typeof projectId === "string" ? path`/projects/${projectId}` : null;
        if (page?.ok) navigate(page.path);
      }}
    />
  );
}
