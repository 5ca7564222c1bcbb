// Wording shared by the team and project pages.
import { formatDate } from "../ui/format";

const DATE_FORMAT = new Intl.DateTimeFormat("en-AU", { day: "numeric", month: "short", year: "numeric" });

/** "5 Mar 2026" in the viewer's time zone, or "Unknown date". */
export function formatWorkspaceDate(value: string): string {
  return formatDate(value, "ms", DATE_FORMAT);
}

/** "1 member", "0 members", "3 sub-teams": the plural unless the number is exactly 1. */
export function formatCount(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? "" : "s"}`;
}

/** What the page knows of a list: its records once loaded, and whether reading it failed. */
export interface ListState {
  data?: readonly unknown[];
  isError: boolean;
}

/** A list that failed has no count: "— members" beside its error, never "0 members". */
export const UNKNOWN = "—";

export function formatListCount(list: ListState, noun: string): string {
  if (list.data === undefined && list.isError) return `${UNKNOWN} ${noun}s`;
  return formatCount(list.data?.length ?? 0, noun);
}
