import { useNavigate } from "react-router";
import { Users } from "lucide-react";
import { path, useTeamsApi } from "../../api";
import { formatCount } from "../format";
import type { TeamRecord } from "../records";
import { LevelBreadcrumb } from "../shared/Breadcrumbs";
import { LevelListPage } from "../shared/LevelListPage";
import { OpenCard } from "../shared/OpenCard";
import { useInvalidate } from "../shared/useAction";
import { useUrlParam } from "../shared/useUrlParam";
import { WorkspaceBadge } from "../shared/WorkspaceBadge";
import { useTeamAncestors, useTeams } from "./hooks";
import { teamQueryKeys } from "./keys";

/** The ancestors of the level shown, as buttons that change the level. */
export function TeamLevelBreadcrumb({ parentTeamId, onSelect }: { parentTeamId: string; onSelect: (id: string | undefined) => void }) {
  const ancestors = useTeamAncestors(parentTeamId).data ?? [];
  return <LevelBreadcrumb rootLabel="Teams" ancestors={ancestors.map((a) => ({ id: a.teamId, name: a.name }))} onSelect={onSelect} />;
}

function TeamCard({ team }: { team: TeamRecord }) {
  const subTeams = team.subTeamCount ?? 0;
  return (
    <OpenCard to={path`/teams/${team.teamId}`} className="flex flex-col gap-3">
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

const TOP_EMPTY = { title: "No teams yet", description: "Create your first team to organize agents and members.", action: "Create team" };
const SUB_EMPTY = { title: "No sub-teams yet", description: "Create a sub-team to organize this team further.", action: "Create sub-team" };
const TEAM_IDENTITY = { id: (team: TeamRecord) => team.teamId, name: (team: TeamRecord) => team.name };

export function TeamsPage() {
  const navigate = useNavigate();
  const teamsApi = useTeamsApi();
  const invalidate = useInvalidate();
  const [parent, setParent] = useUrlParam("parent");
  const teams = useTeams(parent);
  return (
    <LevelListPage
      title="Teams"
      subtitle="Organize agents and members into teams"
      icon={<Users size={22} aria-hidden="true" />}
      above={parent && <TeamLevelBreadcrumb parentTeamId={parent} onSelect={(id) => setParent(id)} />}
      query={teams}
      levelKey={teamQueryKeys.list(parent)}
      identity={TEAM_IDENTITY}
      empty={parent ? SUB_EMPTY : TOP_EMPTY}
      renderItem={(team) => <TeamCard key={team.teamId} team={team} />}
      createTexts={{
        title: parent ? "New sub-team" : "New team",
        noun: parent ? "sub-team" : "team",
        nameLabel: "Team name",
        namePlaceholder: "e.g. Engineering",
        descriptionPlaceholder: "What does this team work on?",
      }}
      create={(body, options) => teamsApi.createTeam(parent ? { ...body, parentTeamId: parent } : body, options)}
      changes={teamQueryKeys.all}
      onCreated={(team) => {
        // The whole domain: the parent's own card counts its sub-teams.
        invalidate(teamQueryKeys.all);
        const teamId = (team as { teamId?: unknown } | null)?.teamId;
        const page = typeof teamId === "string" ? path`/teams/${teamId}` : null;
        if (page?.ok) navigate(page.path);
      }}
    />
  );
}
