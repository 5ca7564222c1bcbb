import { useState } from "react";
import { useNavigate } from "react-router";
import { useTeamsApi } from "../../api";
import { DangerZone, DeleteDialog } from "../shared/DangerZone";
import { DetailsCard } from "../shared/DetailsCard";
import { useAction, useInvalidate } from "../shared/useAction";
import type { TeamRecord } from "../records";
import { teamQueryKeys } from "./keys";
import { projectQueryKeys } from "../projects/keys";

export function TeamSettingsTab({ teamId, team, onUpdated }: { teamId: string; team: TeamRecord; onUpdated: () => void }) {
  const teamsApi = useTeamsApi();
  const navigate = useNavigate();
  const invalidate = useInvalidate();
  const save = useAction();
  const removal = useAction();
  const [confirming, setConfirming] = useState(false);

  const onSave = async (body: { name: string; description?: string }) => {
    if ((await save.run(() => teamsApi.updateTeam(teamId, body))).ok) onUpdated();
  };

  const onDelete = async () => {
    if (!(await removal.run(() => teamsApi.deleteTeam(teamId))).ok) return;
    navigate("/teams");
    // Its sub-teams go with it, and so do its project assignments.
    invalidate(teamQueryKeys.all, projectQueryKeys.all);
  };

  return (
    <div className="flex flex-col gap-6">
      <DetailsCard title="Team details" record={team} saving={save.running} error={save.error ?? removal.error} onSave={onSave} />
      <DangerZone
        text="Deleting this team will also delete all sub-teams, memberships, and associated data. This cannot be undone."
        actionLabel="Delete team"
        onAction={() => {
          removal.setError(null);
          setConfirming(true);
        }}
      />
      <DeleteDialog
        open={confirming}
        title="Delete team"
        deleting={removal.running}
        error={removal.error}
        onClose={() => setConfirming(false)}
        onConfirm={onDelete}
      >
        Are you sure you want to delete <strong className="text-text-primary">{team.name}</strong>? All sub-teams and memberships will be
        permanently removed.
      </DeleteDialog>
    </div>
  );
}
