import { useState } from "react";
import { Users } from "lucide-react";
import { useTeamsApi } from "../../api";
import { Button, EmptyState, ErrorMessage } from "../../ui";
import { formatListCount } from "../format";
import { LoadingLines } from "../shared/LoadingStates";
import { MemberDialog, type NewMember } from "../shared/MemberDialog";
import { MemberTable } from "../shared/MemberTable";
import { QueryList } from "../shared/QueryList";
import { useAction, useInvalidate } from "../shared/useAction";
import { useTeamMembers } from "./hooks";
import { teamQueryKeys } from "./keys";

export function TeamMembersTab({ teamId }: { teamId: string }) {
  const teamsApi = useTeamsApi();
  const members = useTeamMembers(teamId);
  const invalidate = useInvalidate();
  const { running, error, run } = useAction();
  const [adding, setAdding] = useState(false);

  // Member counts show on every list and page of the team, so the whole domain refreshes.
  const add = async (member: NewMember) => {
    const done = await run(() => teamsApi.addTeamMember(teamId, { ...member }));
    if (!done.ok) return false;
    setAdding(false);
    invalidate(teamQueryKeys.all);
    return true;
  };

  const remove = async (memberId: string) => {
    if (!window.confirm("Remove this member?")) return;
    if ((await run(() => teamsApi.removeTeamMember(teamId, memberId))).ok) invalidate(teamQueryKeys.all);
  };

  if (members.isPending && members.fetchStatus !== "idle") return <LoadingLines />;
  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center justify-between gap-4">
        <span className="text-sm text-text-secondary">{formatListCount(members, "member")}</span>
        <Button size="sm" onClick={() => setAdding(true)}>
          Add member
        </Button>
      </div>
      {error && <ErrorMessage variant="box" title="Something went wrong">{error}</ErrorMessage>}
      <QueryList
        query={members}
        loading={null}
        empty={<EmptyState icon={<Users size={22} aria-hidden="true" />} title="No members" description="Add an agent or person to this team." />}
      >
        {(items) => <MemberTable members={items} onRemove={remove} />}
      </QueryList>
      <MemberDialog
        open={adding}
        title="Add member"
        withRole
        running={running}
        error={adding ? error : null}
        onClose={() => setAdding(false)}
        onAdd={add}
      />
    </div>
  );
}
