import { useNavigate } from "react-router";
import { FolderKanban } from "lucide-react";
import { path } from "../../api";
import { Button, EmptyState } from "../../ui";
import { formatWorkspaceDate } from "../format";
import { LoadingLines } from "../shared/LoadingStates";
import { CARD_GRID, OpenCard } from "../shared/OpenCard";
import { QueryList } from "../shared/QueryList";
import { useTeamProjects } from "./hooks";

/** The projects this team is assigned to; assignments are made on the project's Teams tab. */
export function TeamProjectsTab({ teamId }: { teamId: string }) {
  const navigate = useNavigate();
  const projects = useTeamProjects(teamId);
  return (
    <QueryList
      query={projects}
      loading={<LoadingLines />}
      empty={
        <EmptyState
          icon={<FolderKanban size={22} aria-hidden="true" />}
          title="No projects assigned"
          description="Assign this team to a project from the project's Teams tab."
          action={
            <Button size="sm" onClick={() => navigate("/projects")}>
              Browse projects
            </Button>
          }
        />
      }
    >
      {(items) => (
        <div className={`grid gap-4 ${CARD_GRID}`}>
          {items.map((assignment) => (
            <OpenCard key={assignment.projectId} to={path`/projects/${assignment.projectId}`} className="flex flex-col gap-2">
              <span className="truncate font-mono text-sm text-text-primary">{assignment.projectId}</span>
              {assignment.assignedAt && (
                <span className="text-xs text-text-secondary">Assigned {formatWorkspaceDate(assignment.assignedAt)}</span>
              )}
            </OpenCard>
          ))}
        </div>
      )}
    </QueryList>
  );
}
