import { Users } from "lucide-react";
import { path } from "../../api";
import { Tabs } from "../../ui";
import { formatListCount, formatWorkspaceDate } from "../format";
import { ScopeFilesPanel } from "../files/ScopeFilesPanel";
import { LinkBreadcrumb } from "../shared/Breadcrumbs";
import { DetailHeader } from "../shared/DetailHeader";
import { DetailPage } from "../shared/DetailPage";
import { KnowledgePanel } from "../knowledge/KnowledgePanel";
import { useInvalidate } from "../shared/useAction";
import { useTabParam } from "../shared/useUrlParam";
import { useTeam, useTeamAncestors, useTeamMembers, useTeams } from "./hooks";
import { teamQueryKeys } from "./keys";
import { SubTeamsTab } from "./SubTeamsTab";
import { TeamMembersTab } from "./TeamMembersTab";
import { TeamProjectsTab } from "./TeamProjectsTab";
import { TeamSettingsTab } from "./TeamSettingsTab";

const TABS = [
  { key: "members", label: "Members" },
  { key: "projects", label: "Projects" },
  { key: "files", label: "Files" },
  { key: "knowledge", label: "Knowledge" },
  { key: "sub-teams", label: "Sub-teams" },
  { key: "settings", label: "Settings" },
];
const TAB_KEYS = TABS.map((tab) => tab.key);
const TEXTS = { noun: "Team", loadingLabel: "Loading team", listPath: "/teams", listLabel: "Teams" };

/** "Teams / Engineering / Platform": links to the list and to each ancestor's page. */
export function TeamBreadcrumb({ teamId }: { teamId: string }) {
  const ancestors = useTeamAncestors(teamId).data ?? [];
  return (
    <LinkBreadcrumb
      rootLabel="Teams"
      rootTo="/teams"
      ancestors={ancestors.map((a) => ({ id: a.teamId, name: a.name }))}
      itemTo={(id) => path`/teams/${id}`}
    />
  );
}

/** The page of the team `id`, as its address names it. */
export function TeamDetailPage({ id }: { id: string | undefined }) {
  const team = useTeam(id);
  const members = useTeamMembers(id);
  const subTeams = useTeams(id ?? "");
  const invalidate = useInvalidate();
  const [tab, selectTab] = useTabParam(TAB_KEYS, "members");

  return (
    <DetailPage id={id} query={team} texts={TEXTS}>
      {(record, teamId) => (
        <>
          <TeamBreadcrumb teamId={teamId} />
          <DetailHeader
            icon={<Users size={22} aria-hidden="true" />}
            title={record.name}
            facts={[
              ...(record.description ? [record.description] : []),
              formatListCount(members, "member"),
              formatListCount(subTeams, "sub-team"),
              ...(record.createdAt ? [`Created ${formatWorkspaceDate(record.createdAt)}`] : []),
            ]}
          />
          <Tabs tabs={TABS} active={tab} onChange={selectTab} />
          <div role="tabpanel" aria-label={TABS.find((t) => t.key === tab)?.label}>
            {tab === "members" && <TeamMembersTab teamId={teamId} />}
            {tab === "projects" && <TeamProjectsTab teamId={teamId} />}
            {tab === "files" && <ScopeFilesPanel scopeType="team" scopeId={teamId} />}
            {tab === "knowledge" && <KnowledgePanel scope="team" scopeId={teamId} />}
            {tab === "sub-teams" && <SubTeamsTab teamId={teamId} />}
            {tab === "settings" && <TeamSettingsTab teamId={teamId} team={record} onUpdated={() => invalidate(teamQueryKeys.all)} />}
          </div>
        </>
      )}
    </DetailPage>
  );
}
