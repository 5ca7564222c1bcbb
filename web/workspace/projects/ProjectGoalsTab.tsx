import { useState } from "react";
import { Check, Target } from "lucide-react";
import { useProjectsApi } from "../../api";
import { Button, Card, cn, EmptyState, ErrorMessage } from "../../ui";
import { formatListCount } from "../format";
import { goalProgress, goalStatusVariant, nextGoalStatus } from "../goals";
import type { GoalRecord } from "../records";
import { InputDialog } from "../shared/InputDialog";
import { QueryFailure } from "../shared/QueryList";
import { RedTextButton } from "../shared/RedTextButton";
import { LoadingLines } from "../shared/LoadingStates";
import { useAction, useInvalidate } from "../shared/useAction";
import { useProjectGoals } from "./hooks";
import { projectQueryKeys } from "./keys";
import { WorkspaceBadge } from "../shared/WorkspaceBadge";

function StatusMark({ status }: { status: string }) {
  if (status === "done") return <Check size={14} aria-hidden="true" />;
  if (status === "in-progress") return <span aria-hidden="true" className="h-2 w-2 rounded-full bg-accent" />;
  return null;
}

function GoalCard({ goal, onToggle, onDelete }: { goal: GoalRecord; onToggle: () => void; onDelete: () => void }) {
  const done = goal.status === "done";
  return (
    <Card padding="p-4" className="flex items-start gap-3">
      <button
        type="button"
        aria-label="Toggle status"
        onClick={onToggle}
        className={cn(
          "mt-0.5 flex h-5 w-5 shrink-0 items-center justify-center rounded border-2",
          done ? "border-accent bg-accent text-white" : goal.status === "in-progress" ? "border-accent" : "border-border",
        )}
      >
        <StatusMark status={goal.status} />
      </button>
      <div className="min-w-0 flex-1">
        <p className={cn("text-sm font-medium", done ? "text-text-secondary line-through" : "text-text-primary")}>{goal.title}</p>
        {goal.description && <p className="mt-1 text-sm text-text-secondary">{goal.description}</p>}
      </div>
      <WorkspaceBadge variant={goalStatusVariant(goal.status)}>{goal.status}</WorkspaceBadge>
      <RedTextButton label="Delete" target={goal.title} onClick={onDelete} />
    </Card>
  );
}

export function ProjectGoalsTab({ projectId }: { projectId: string }) {
  const projectsApi = useProjectsApi();
  const goals = useProjectGoals(projectId);
  const invalidate = useInvalidate();
  const { running, error, run } = useAction();
  const [adding, setAdding] = useState(false);
  const refresh = () => invalidate(projectQueryKeys.goals(projectId));

  const toggle = async (goal: GoalRecord) => {
    const status = nextGoalStatus(goal.status);
    if ((await run(() => projectsApi.updateGoal(projectId, goal.goalId, { status }))).ok) refresh();
  };

  const remove = async (goal: GoalRecord) => {
    if (!window.confirm("Delete this goal?")) return;
    if ((await run(() => projectsApi.deleteGoal(projectId, goal.goalId))).ok) refresh();
  };

  const add = async (title: string) => {
    if (!(await run(() => projectsApi.createGoal(projectId, { title }))).ok) return false;
    setAdding(false);
    refresh();
    return true;
  };

  if (goals.isPending && goals.fetchStatus !== "idle") return <LoadingLines />;
  const list = goals.data ?? [];
  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center justify-between gap-4">
        <div className="flex items-center gap-3 text-sm text-text-secondary">
          <span>{formatListCount(goals, "goal")}</span>
          {list.length > 0 && <span>{goalProgress(list)}% complete</span>}
        </div>
        <Button size="sm" onClick={() => setAdding(true)}>
          Add goal
        </Button>
      </div>
      {error && <ErrorMessage variant="box" title="Something went wrong">{error}</ErrorMessage>}
      <QueryFailure query={goals} />
      {list.length === 0 && !goals.isError ? (
        <EmptyState icon={<Target size={22} aria-hidden="true" />} title="No goals yet" description="Add goals to track progress." />
      ) : (
        <div className="flex flex-col gap-3">
          {list.map((goal) => (
            <GoalCard key={goal.goalId} goal={goal} onToggle={() => void toggle(goal)} onDelete={() => void remove(goal)} />
          ))}
        </div>
      )}
      <InputDialog
        open={adding}
        title="Add goal"
        label="Goal"
        placeholder="What needs to be done?"
        submitLabel="Add"
        running={running}
        error={adding ? error : null}
        onClose={() => setAdding(false)}
        onSubmit={add}
      />
    </div>
  );
}
