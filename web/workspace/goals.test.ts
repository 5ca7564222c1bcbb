// @vitest-environment node
import { describe, expect, it } from "vitest";
import { goalProgress, goalStatusVariant, nextGoalStatus, projectStatusVariant } from "./goals";

const goals = (...statuses: string[]) => statuses.map((status) => ({ status }));

describe("goalProgress", () => {
  it.each([
    ["no goals", goals(), 0],
    ["one of three done", goals("done", "todo", "in-progress"), 33],
    ["two of three done", goals("done", "done", "todo"), 67],
    ["one of two done", goals("done", "todo"), 50],
    ["all done", goals("done", "done"), 100],
    ["none done", goals("todo", "in-progress"), 0],
    ["an unknown status is not done", goals("finished", "done"), 50],
  ])("%s → %d%%", (_, list, percent) => expect(goalProgress(list)).toBe(percent));
});

describe("nextGoalStatus", () => {
  it.each([
    ["todo", "in-progress"],
    ["in-progress", "done"],
    ["done", "todo"],
    ["blocked", "todo"],
    ["", "todo"],
  ])("%s → %s", (from, to) => expect(nextGoalStatus(from)).toBe(to));
});

describe("status badges", () => {
  it.each([
    [projectStatusVariant, "active", "success"],
    [projectStatusVariant, "completed", "info"],
    [projectStatusVariant, "archived", "neutral"],
    [projectStatusVariant, "paused", "neutral"],
    [projectStatusVariant, "toString", "neutral"],
    [goalStatusVariant, "todo", "neutral"],
    [goalStatusVariant, "in-progress", "info"],
    [goalStatusVariant, "done", "success"],
    [goalStatusVariant, "constructor", "neutral"],
  ])("%o(%s) is %s", (variant, status, expected) => expect(variant(status)).toBe(expected));
});
