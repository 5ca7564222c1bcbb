// Project and goal statuses: their badges, the progress figure and the order
// a goal's status button walks through.
import type { BadgeVariant } from "../ui";

const PROJECT_STATUS_VARIANTS: Record<string, BadgeVariant> = {
  active: "success",
  completed: "info",
  archived: "neutral",
};

const GOAL_STATUS_VARIANTS: Record<string, BadgeVariant> = {
  todo: "neutral",
  "in-progress": "info",
  done: "success",
};

export const PROJECT_STATUSES = ["active", "completed", "archived"] as const;

export function projectStatusVariant(status: string): BadgeVariant {
  return Object.hasOwn(PROJECT_STATUS_VARIANTS, status) ? PROJECT_STATUS_VARIANTS[status] : "neutral";
}

export function goalStatusVariant(status: string): BadgeVariant {
  return Object.hasOwn(GOAL_STATUS_VARIANTS, status) ? GOAL_STATUS_VARIANTS[status] : "neutral";
}

/** Whole percent of goals that are done; 0 without goals. */
export function goalProgress(goals: readonly { status: string }[]): number {
  if (goals.length === 0) return 0;
  const done = goals.filter((goal) => goal.status === "done").length;
  return Math.round((done / goals.length) * 100);
}

/** todo → in-progress → done → todo; an unknown status starts over at todo. */
export function nextGoalStatus(status: string): string {
  if (status === "todo") return "in-progress";
  if (status === "in-progress") return "done";
  return "todo";
}
