import { StatCard } from "../../ui";
import { UNKNOWN, type ListState } from "../format";
import { goalProgress } from "../goals";
import { useProjectGoals, useProjectMembers, useProjectTeams } from "./hooks";

const failed = (list: ListState) => list.data === undefined && list.isError;

/** Four figures; each reads 0 until its list has loaded, and "—" when it could not be. */
export function ProjectOverviewTab({ projectId }: { projectId: string }) {
  const members = useProjectMembers(projectId);
  const teams = useProjectTeams(projectId);
  const goals = useProjectGoals(projectId);
  const count = (list: ListState) => (failed(list) ? UNKNOWN : (list.data?.length ?? 0));
  return (
    <div className="grid grid-cols-2 gap-4 lg:grid-cols-4">
      <StatCard label="Members" value={count(members)} />
      <StatCard label="Teams" value={count(teams)} />
      <StatCard label="Goals" value={count(goals)} />
      <StatCard label="Progress" value={failed(goals) ? UNKNOWN : `${goalProgress(goals.data ?? [])}%`} />
    </div>
  );
}
