import { useState } from "react";
import { useNavigate } from "react-router";
import { useProjectsApi, type ApiResult } from "../../api";
import { Button, Card, ErrorMessage } from "../../ui";
import type { ProjectRecord } from "../records";
import { DangerZone, DeleteDialog } from "../shared/DangerZone";
import { DetailsCard } from "../shared/DetailsCard";
import { useAction, useInvalidate } from "../shared/useAction";
import { teamQueryKeys } from "../teams/keys";
import { projectQueryKeys } from "./keys";

export function ProjectSettingsTab({ projectId, project, onUpdated }: { projectId: string; project: ProjectRecord; onUpdated: () => void }) {
  const projectsApi = useProjectsApi();
  const navigate = useNavigate();
  const invalidate = useInvalidate();
  const save = useAction();
  const statusChange = useAction();
  const removal = useAction();
  const [failure, setFailure] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);
  const archived = project.status === "archived";

  /** Runs one write; its failure heads the tab until the next write. */
  const act = async (action: ReturnType<typeof useAction>, call: () => Promise<ApiResult<unknown>>) => {
    setFailure(null);
    const done = await action.run(call);
    if (!done.ok) setFailure(done.error);
    return done.ok;
  };

  const onDelete = async () => {
    if (!(await act(removal, () => projectsApi.deleteProject(projectId)))) return;
    navigate("/projects");
    // Its sub-projects go with it, and so do its team assignments.
    invalidate(projectQueryKeys.all, teamQueryKeys.all);
  };

  return (
    <div className="flex flex-col gap-6">
      {failure && <ErrorMessage variant="box">{failure}</ErrorMessage>}
      <DetailsCard
        title="Project details"
        record={project}
        saving={save.running}
        onSave={async (body) => {
          if (await act(save, () => projectsApi.updateProject(projectId, body))) onUpdated();
        }}
      />
      <Card>
        <h2 className="text-base font-semibold text-text-primary">Status</h2>
        <p className="mt-2 text-sm text-text-secondary">
          {archived
            ? "This project is archived. Reactivate to allow changes."
            : "Archiving freezes the project and all sub-projects. Members stay but no new activity is allowed."}
        </p>
        <Button
          variant={archived ? "primary" : "ghost"}
          className="mt-4"
          loading={statusChange.running}
          onClick={async () => {
            const call = archived ? () => projectsApi.reactivateProject(projectId) : () => projectsApi.archiveProject(projectId);
            if (await act(statusChange, call)) onUpdated();
          }}
        >
          {archived ? "Reactivate" : "Archive project"}
        </Button>
      </Card>
      <DangerZone
        text="Deleting this project will permanently remove all sub-projects, memberships, team assignments, and goals."
        actionLabel="Delete project"
        onAction={() => {
          removal.setError(null);
          setConfirming(true);
        }}
      />
      <DeleteDialog
        open={confirming}
        title="Delete project"
        deleting={removal.running}
        error={removal.error}
        onClose={() => setConfirming(false)}
        onConfirm={onDelete}
      >
        Are you sure you want to delete <strong className="text-text-primary">{project.name}</strong>? This cannot be undone.
      </DeleteDialog>
    </div>
  );
}
