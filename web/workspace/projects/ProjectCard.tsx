import { FolderKanban } from "lucide-react";
import { path } from "../../api";
import { formatCount } from "../format";
import { projectStatusVariant } from "../goals";
import type { ProjectRecord } from "../records";
import { OpenCard } from "../shared/OpenCard";
import { WorkspaceBadge } from "../shared/WorkspaceBadge";

export function ProjectStatusBadge({ status }: { status: string }) {
  return <WorkspaceBadge variant={projectStatusVariant(status)}>{status}</WorkspaceBadge>;
}

/**
 * A project as a card that opens its page. The list page words its counts by
 * number; the sub-projects tab always writes "members" and "teams".
 */
export function ProjectCard({ project, wording }: { project: ProjectRecord; wording: "counted" | "plural" }) {
  const members = project.memberCount ?? 0;
  const teams = project.teamCount ?? 0;
  const subProjects = project.subProjectCount ?? 0;
  return (
    <OpenCard to={path`/projects/${project.projectId}`} className="flex flex-col gap-3">
      <div className="flex min-w-0 items-center gap-2">
        {wording === "counted" && <FolderIcon />}
        <p className="truncate font-semibold text-text-primary">{project.name}</p>
        <ProjectStatusBadge status={project.status} />
      </div>
      {project.description && <p className="line-clamp-2 text-sm text-text-secondary">{project.description}</p>}
      <div className="flex flex-wrap gap-2">
        {wording === "counted" ? (
          <>
            <WorkspaceBadge>{formatCount(members, "member")}</WorkspaceBadge>
            <WorkspaceBadge>{formatCount(teams, "team")}</WorkspaceBadge>
            {subProjects > 0 && <WorkspaceBadge variant="info">{formatCount(subProjects, "sub-project")}</WorkspaceBadge>}
          </>
        ) : (
          <>
            <WorkspaceBadge>{members} members</WorkspaceBadge>
            <WorkspaceBadge>{teams} teams</WorkspaceBadge>
          </>
        )}
      </div>
    </OpenCard>
  );
}

function FolderIcon() {
  return <FolderKanban size={18} aria-hidden="true" className="shrink-0 text-accent" />;
}
