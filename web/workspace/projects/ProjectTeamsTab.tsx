import { useState, type ReactNode } from "react";
import { useProjectsApi, type ApiResult } from "../../api";
import { Button, Card, ErrorMessage } from "../../ui";
import { formatWorkspaceDate } from "../format";
import { InputDialog } from "../shared/InputDialog";
import { LoadingLines } from "../shared/LoadingStates";
import { MemberDialog, type NewMember } from "../shared/MemberDialog";
import { MemberTable } from "../shared/MemberTable";
import { QueryFailure } from "../shared/QueryList";
import { RedTextButton } from "../shared/RedTextButton";
import { CARD_GRID } from "../shared/OpenCard";
import { useAction, useInvalidate } from "../shared/useAction";
import { teamQueryKeys } from "../teams/keys";
import { useProjectMembers, useProjectTeams } from "./hooks";
import { projectQueryKeys } from "./keys";

function Section({ title, action, children }: { title: string; action: ReactNode; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-4">
        <h2 className="text-base font-semibold text-text-primary">{title}</h2>
        {action}
      </div>
      {children}
    </section>
  );
}

function NoneCard({ text }: { text: string }) {
  return (
    <Card>
      <p className="text-sm text-text-secondary">{text}</p>
    </Card>
  );
}

/** Teams assigned to the project and its direct members. */
export function ProjectTeamsTab({ projectId }: { projectId: string }) {
  const projectsApi = useProjectsApi();
  const teams = useProjectTeams(projectId);
  const members = useProjectMembers(projectId);
  const invalidate = useInvalidate();
  const { running, error, run } = useAction();
  const [dialog, setDialog] = useState<"assign" | "member" | null>(null);

  // Counts of teams and members show on every project list and page; an
  // assignment also shows on the team's own Projects tab.
  const act = async (call: () => Promise<ApiResult<unknown>>, teamId?: string) => {
    const done = await run(call);
    if (done.ok) invalidate(projectQueryKeys.all, ...(teamId ? [teamQueryKeys.projects(teamId)] : []));
    return done.ok;
  };

  const assign = async (teamId: string) => {
    const ok = await act(() => projectsApi.assignTeamToProject(projectId, teamId), teamId);
    if (ok) setDialog(null);
    return ok;
  };
  const unassign = (teamId: string) => {
    if (window.confirm("Unassign this team?")) void act(() => projectsApi.unassignTeamFromProject(projectId, teamId), teamId);
  };
  const addMember = async (member: NewMember) => {
    const ok = await act(() => projectsApi.addProjectMember(projectId, { ...member }));
    if (ok) setDialog(null);
    return ok;
  };
  const removeMember = (memberId: string) => {
    if (window.confirm("Remove this member?")) void act(() => projectsApi.removeProjectMember(projectId, memberId));
  };

  if (teams.isPending && teams.fetchStatus !== "idle") return <LoadingLines />;
  const assigned = teams.data ?? [];
  const direct = members.data ?? [];
  return (
    <div className="flex flex-col gap-8">
      {error && <ErrorMessage variant="box" title="Something went wrong">{error}</ErrorMessage>}
      <Section
        title="Assigned teams"
        action={
          <Button size="sm" onClick={() => setDialog("assign")}>
            Assign team
          </Button>
        }
      >
        <QueryFailure query={teams} />
        {assigned.length === 0 && !teams.isError && <NoneCard text="No teams assigned" />}
        {assigned.length > 0 && (
          <div className={`grid gap-4 ${CARD_GRID}`}>
            {assigned.map((assignment) => (
              <Card key={assignment.teamId} padding="p-4" className="flex flex-col gap-2">
                <div className="flex items-center justify-between gap-2">
                  <span className="truncate font-mono text-sm text-text-primary">{assignment.teamId}</span>
                  <RedTextButton label="Unassign" target={assignment.teamId} onClick={() => unassign(assignment.teamId)} />
                </div>
                {assignment.assignedAt && (
                  <span className="text-xs text-text-secondary">Assigned {formatWorkspaceDate(assignment.assignedAt)}</span>
                )}
              </Card>
            ))}
          </div>
        )}
      </Section>
      <Section
        title="Direct members"
        action={
          <Button size="sm" onClick={() => setDialog("member")}>
            Add member
          </Button>
        }
      >
        <QueryFailure query={members} />
        {direct.length === 0 && !members.isError && <NoneCard text="No direct members" />}
        {direct.length > 0 && <MemberTable members={direct} onRemove={removeMember} />}
      </Section>
      <InputDialog
        open={dialog === "assign"}
        title="Assign team"
        label="Team ID"
        placeholder="team_..."
        submitLabel="Assign"
        running={running}
        error={dialog === "assign" ? error : null}
        onClose={() => setDialog(null)}
        onSubmit={assign}
      />
      <MemberDialog
        open={dialog === "member"}
        title="Add direct member"
        withRole={false}
        running={running}
        error={dialog === "member" ? error : null}
        onClose={() => setDialog(null)}
        onAdd={addMember}
      />
    </div>
  );
}
