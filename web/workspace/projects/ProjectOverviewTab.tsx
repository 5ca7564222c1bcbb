import { StatCard } from "../../ui";
import { goalProgress } from "../goals";
import { useProjectGoals, useProjectMembers, useProjectTeams } from "./hooks";

/** Four figures; each reads 0 until its list has loaded. */
export function ProjectOverviewTab({ projectId }: { projectId: string }) {
  const members = useProjectMembers(projectId).data ?? [];
  const teams = useProjectTeams(projectId).data ?? [];
  const goals = useProjectGoals(projectId).data ?? [];
  return (
    <div className="grid grid-cols-2 gap-4 lg:grid-cols-4">
      <StatCard label="Members" value={members.length} />
      <StatCard label="Teams" value={teams.length} />
      <StatCard label="Goals" value={goals.length} />
      <StatCard label="Progress" value={`${goalProgress(goals)}%`} />
    </div>
  );
}
