import type { MemorySearchResult } from "../../api/groups";
import { formatDate, readDate, UNKNOWN_DATE } from "../../ui/format";

type Fact = MemorySearchResult["facts"][number];

const MINUTE = 60;
const HOUR = 3_600;
const DAY = 86_400;
const WEEK = 7 * DAY;

export function nowSeconds(): number {
  return Math.floor(Date.now() / 1000);
}

export function epochDate(timestamp: number | undefined): string {
  return formatDate(timestamp, "s");
}

/** How long ago an epoch-second timestamp was; a future one reads "just now". */
export function formatMemoryAge(timestamp: number | undefined, now: number = nowSeconds()): string {
  if (timestamp === undefined || readDate(timestamp, "s") === null) return UNKNOWN_DATE;
  const age = now - timestamp;
  if (age < MINUTE) return "just now";
  if (age < HOUR) return `${Math.floor(age / MINUTE)}m ago`;
  if (age < DAY) return `${Math.floor(age / HOUR)}h ago`;
  if (age < WEEK) return `${Math.floor(age / DAY)}d ago`;
  return epochDate(timestamp);
}

export function formatConfidence(confidence: number): string {
  return `${Math.round(confidence * 100)}%`;
}

/** The same triple may come back twice, so the position is part of the key. */
export function factKey(fact: Fact, index: number): string {
  return [fact.subject, fact.predicate, fact.object, index].join("_");
}
