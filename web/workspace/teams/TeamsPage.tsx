import { useState } from "react";
import { useNavigate } from "react-router";
import { Users } from "lucide-react";
import { useTeamsApi } from "../../api";
import { Button, EmptyState, PageHeader, SkeletonGrid } from "../../ui";
import { formatCount } from "../format";
import type { TeamRecord } from "../records";
import { LevelBreadcrumb } from "../shared/Breadcrumbs";
import { CreateDialog } from "../shared/CreateDialog";
import { CARD_GRID, OpenCard } from "../shared/OpenCard";
import { QueryList } from "../shared/QueryList";
import { useInvalidate } from "../shared/useAction";
import { useUrlParam } from "../shared/useUrlParam";
import { useTeamAncestors, useTeams } from "./hooks";
import { teamQueryKeys } from "./keys";
import { WorkspaceBadge } from "../shared/WorkspaceBadge";

/** The ancestors of the level shown, as buttons that change the level. */
export function TeamLevelBreadcrumb({ parentTeamId, onSelect }: { parentTeamId: string; onSelect: (id: string | undefined) => void }) {
  const ancestors = useTeamAncestors(parentTeamId).data ?? [];
  return <LevelBreadcrumb rootLabel="Teams" ancestors={ancestors.map((a) => ({ id: a.teamId, name: a.name }))} onSelect={onSelect} />;
}

function TeamCard({ team }: { team: TeamRecord }) {
  const subTeams = team.subTeamCount ?? 0;
  return (
    <OpenCard to={`/teams/${encodeURIComponent(team.teamId)}`} className="flex flex-col gap-3">
      <div className="flex items-center gap-3">
        <Users size={18} aria-hidden="true" className="shrink-0 text-accent" />
        <p className="truncate font-semibold text-text-primary">{team.name}</p>
      </div>
      {team.description && <p className="line-clamp-2 text-sm text-text-secondary">{team.description}</p>}
      <div className="flex flex-wrap gap-2">
        <WorkspaceBadge>{formatCount(team.memberCount ?? 0, "member")}</WorkspaceBadge>
        {subTeams > 0 && <WorkspaceBadge variant="info">{formatCount(subTeams, "sub-team")}</WorkspaceBadge>}
      </div>
    </OpenCard>
  );
}

export function TeamsPage() {
  const navigate = useNavigate();
  const teamsApi = useTeamsApi();
  const invalidate = useInvalidate();
  const [parent, setParent] = useUrlParam("parent");
  const [creating, setCreating] = useState(false);
  const teams = useTeams(parent);
  const newLabel = parent ? "New sub-team" : "New team";
  const openCreate = () => setCreating(true);

  const empty = parent ? (
    <EmptyState
      icon={<Users size={22} aria-hidden="true" />}
      title="No sub-teams yet"
      description="Create a sub-team to organize this team further."
      action={<Button onClick={openCreate}>Create sub-team</Button>}
    />
  ) : (
    <EmptyState
      icon={<Users size={22} aria-hidden="true" />}
      title="No teams yet"
      description="Create your first team to organize agents and members."
      action={<Button onClick={openCreate}>Create team</Button>}
    />
  );

  return (
    <div className="flex flex-col gap-6 p-8">
      <PageHeader
        as="h1"
        title="Teams"
        description="Organize agents and members into teams"
        actions={
          <Button size="sm" onClick={openCreate}>
            {newLabel}
          </Button>
        }
      />
      {parent && <TeamLevelBreadcrumb parentTeamId={parent} onSelect={(id) => setParent(id)} />}
      <QueryList query={teams} loading={<SkeletonGrid count={6} columns={CARD_GRID} />} empty={empty}>
        {(items) => (
          <div className={`grid gap-4 ${CARD_GRID}`}>
            {items.map((team) => (
              <TeamCard key={team.teamId} team={team} />
            ))}
          </div>
        )}
      </QueryList>
      <CreateDialog
        open={creating}
        onClose={() => setCreating(false)}
        texts={{
          title: newLabel,
          nameLabel: "Team name",
          namePlaceholder: "e.g. Engineering",
          descriptionPlaceholder: "What does this team work on?",
        }}
        create={(body) => teamsApi.createTeam(parent ? { ...body, parentTeamId: parent } : body)}
        onCreated={(team) => {
          // The whole domain: the parent's own card counts its sub-teams.
          invalidate(teamQueryKeys.all);
          const teamId = (team as { teamId?: unknown } | null)?.teamId;
          if (typeof teamId === "string" && teamId) navigate(`/teams/${encodeURIComponent(teamId)}`);
        }}
      />
    </div>
  );
}
