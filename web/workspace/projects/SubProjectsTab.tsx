import { useNavigate } from "react-router";
import { FolderKanban } from "lucide-react";
import { Button, EmptyState } from "../../ui";
import { LoadingLines } from "../shared/LoadingStates";
import { CARD_GRID } from "../shared/OpenCard";
import { QueryList } from "../shared/QueryList";
import { useProjects } from "./hooks";
import { ProjectCard } from "./ProjectCard";

export function SubProjectsTab({ projectId }: { projectId: string }) {
  const navigate = useNavigate();
  const subProjects = useProjects(projectId);
  return (
    <QueryList
      query={subProjects}
      loading={<LoadingLines />}
      empty={
        <EmptyState
          icon={<FolderKanban size={22} aria-hidden="true" />}
          title="No sub-projects"
          description="Break this project down into sub-projects."
          action={
            <Button size="sm" onClick={() => navigate(`/projects?parent=${encodeURIComponent(projectId)}`)}>
              Create sub-project
            </Button>
          }
        />
      }
    >
      {(items) => (
        <div className={`grid gap-4 ${CARD_GRID}`}>
          {items.map((project) => (
            <ProjectCard key={project.projectId} project={project} wording="plural" />
          ))}
        </div>
      )}
    </QueryList>
  );
}
