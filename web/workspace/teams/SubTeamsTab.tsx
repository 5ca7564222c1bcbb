import { useNavigate } from "react-router";
import { Users } from "lucide-react";
import { path } from "../../api";
import { Button, EmptyState } from "../../ui";
import { formatCount } from "../format";
import { LoadingLines } from "../shared/LoadingStates";
import { CARD_GRID, OpenCard } from "../shared/OpenCard";
import { QueryList } from "../shared/QueryList";
import { useTeams } from "./hooks";
import { WorkspaceBadge } from "../shared/WorkspaceBadge";

export function SubTeamsTab({ teamId }: { teamId: string }) {
  const navigate = useNavigate();
  const subTeams = useTeams(teamId);
  return (
    <QueryList
      query={subTeams}
      loading={<LoadingLines />}
      empty={
        <EmptyState
          icon={<Users size={22} aria-hidden="true" />}
          title="No sub-teams"
          description="Break this team down into sub-teams."
          action={
            <Button size="sm" onClick={() => navigate(`/teams?parent=${encodeURIComponent(teamId)}`)}>
              Create sub-team
            </Button>
          }
        />
      }
    >
      {(items) => (
        <div className={`grid gap-4 ${CARD_GRID}`}>
          {items.map((team) => (
            <OpenCard key={team.teamId} to={path`/teams/${team.teamId}`} className="flex flex-col gap-2">
              <p className="truncate font-semibold text-text-primary">{team.name}</p>
              {team.description && <p className="line-clamp-2 text-sm text-text-secondary">{team.description}</p>}
              <div>
                <WorkspaceBadge>{formatCount(team.memberCount ?? 0, "member")}</WorkspaceBadge>
              </div>
            </OpenCard>
          ))}
        </div>
      )}
    </QueryList>
  );
}
