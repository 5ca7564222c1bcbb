// The conversation and the agent's activity merged into one time-ordered list.

import type { ActivityEntry, BrowserTakeover, ChatMessage } from "../types";

/** Messages of one speaker closer than this to the group's last one join it. */
export const GROUP_WINDOW_MS = 120_000;

export type TimelineItem =
  | { type: "messages"; role: ChatMessage["role"]; messages: ChatMessage[]; ts: number }
  | { type: "activity"; entry: ActivityEntry; ts: number }
  | { type: "takeover"; entry: BrowserTakeover; ts: number };

type Keyed =
  | { kind: 0; ts: number; message: ChatMessage }
  | { kind: 1; ts: number; entry: ActivityEntry }
  | { kind: 2; ts: number; entry: BrowserTakeover };

export function buildTimeline(
  messages: readonly ChatMessage[],
  activity: readonly ActivityEntry[] = [],
  takeovers: readonly BrowserTakeover[] = [],
): TimelineItem[] {
  const keyed: Keyed[] = [];
  for (const message of messages) keyed.push({ kind: 0, ts: message.timestamp, message });
  for (const entry of activity) keyed.push({ kind: 1, ts: entry.ts, entry });
  for (const entry of takeovers) keyed.push({ kind: 2, ts: entry.ts, entry });
  // Array.prototype.sort is stable, so equal times keep messages, activity, takeovers in order.
  if (activity.length > 0 || takeovers.length > 0) keyed.sort((a, b) => a.ts - b.ts);
  else if (!isSorted(keyed)) keyed.sort((a, b) => a.ts - b.ts);

  const items: TimelineItem[] = [];
  for (const item of keyed) {
    if (item.kind === 1) {
      items.push({ type: "activity", entry: item.entry, ts: item.ts });
    } else if (item.kind === 2) {
      items.push({ type: "takeover", entry: item.entry, ts: item.ts });
    } else {
      const last = items[items.length - 1];
      const message = item.message;
      if (last?.type === "messages" && last.role === message.role && message.timestamp - last.ts < GROUP_WINDOW_MS) {
        last.messages.push(message);
        last.ts = message.timestamp;
      } else {
        items.push({ type: "messages", role: message.role, messages: [message], ts: message.timestamp });
      }
    }
  }
  return items;
}

/**
 * Where the rows of a long conversation start being built: the last message
 * at or before `wanted` that surely begins a row of its own (its speaker
 * differs from the one before, or it came a grouping window later), so the
 * rows built from there are those a build of every message would give. 0 for
 * a conversation not in time order, whose rows only a whole build can tell.
 */
export function rowStartAtOrBefore(messages: readonly ChatMessage[], wanted: number): number {
  for (let i = 1; i < messages.length; i++) if (messages[i].timestamp < messages[i - 1].timestamp) return 0;
  for (let i = Math.min(wanted, messages.length - 1); i > 0; i--) {
    const before = messages[i - 1];
    if (messages[i].role !== before.role || messages[i].timestamp - before.timestamp >= GROUP_WINDOW_MS) return i;
  }
  return 0;
}

// Items are never changed in place, so a key worked out once holds; a long
// conversation then looks up its rows' keys instead of building them again
// for every message that arrives.
const itemKeys = new WeakMap<TimelineItem, string>();

/** A key of the item that stays the same while it stays in the timeline. */
export function timelineItemKey(item: TimelineItem): string {
  let key = itemKeys.get(item);
  if (key === undefined) {
    key = item.type === "messages" ? `m:${item.messages[0].id}` : item.type === "activity" ? `a:${item.entry.id}` : `t:${item.entry.sessionId}`;
    itemKeys.set(item, key);
  }
  return key;
}

function sameItem(a: TimelineItem, b: TimelineItem): boolean {
  if (a.type === "messages") {
    return (
      b.type === "messages" &&
      a.ts === b.ts &&
      a.role === b.role &&
      a.messages.length === b.messages.length &&
      a.messages.every((message, i) => message === b.messages[i])
    );
  }
  return a.type === b.type && a.ts === b.ts && a.entry === (b as typeof a).entry;
}

/**
 * `next` with each item that equals one of `previous` (same key, same
 * messages or entry) replaced by that one: rows of items that did not change
 * then skip rendering.
 */
export function keepUnchangedItems(previous: readonly TimelineItem[], next: TimelineItem[]): TimelineItem[] {
  if (previous.length === 0) return next;
  const byKey = new Map(previous.map((item) => [timelineItemKey(item), item]));
  return next.map((item) => {
    const before = byKey.get(timelineItemKey(item));
    return before && sameItem(before, item) ? before : item;
  });
}

/** Messages a group may show in one row; a longer group shows a row per message. */
export const ROW_MESSAGES = 8;

// The rows that continue the group of the row before them.
const continuations = new WeakSet<TimelineItem>();

/**
 * Whether the row shows more of the group of the row before it: drawn as
 * that group goes on, with no day separator and no space between groups,
 * its first bubble grouped with the one before.
 */
export function continuesGroup(item: TimelineItem): boolean {
  return continuations.has(item);
}

export interface TimelineRows {
  rows: TimelineItem[];
  /** The rows made of longer groups, by key: handed to the next call, which keeps those that did not change. */
  parts: ReadonlyMap<string, TimelineItem>;
}

const NO_PARTS: ReadonlyMap<string, TimelineItem> = new Map();
const isLongGroup = (item: TimelineItem) => item.type === "messages" && item.messages.length > ROW_MESSAGES;

/**
 * The rows the list renders of `items`: each item, but a group of more than
 * `ROW_MESSAGES` messages as a row per message, so that the list builds and
 * lays out the rows near the viewport and not every message of a group of
 * thousands (one speaker's messages a minute apart, or a search that keeps
 * one speaker's). A row's time is its message's; the first keeps the group's,
 * so the group's day separator stands as before.
 */
export function timelineRows(previous: TimelineRows | null, items: TimelineItem[]): TimelineRows {
  if (!items.some(isLongGroup)) return { rows: items, parts: NO_PARTS };
  const before = previous?.parts ?? NO_PARTS;
  const rows: TimelineItem[] = [];
  const parts = new Map<string, TimelineItem>();
  for (const item of items) {
    if (item.type !== "messages" || !isLongGroup(item)) {
      rows.push(item);
      continue;
    }
    item.messages.forEach((message, i) => {
      const ts = i === 0 ? item.ts : message.timestamp;
      const key = `m:${message.id}`;
      const kept = before.get(key);
      let row: TimelineItem;
      if (kept?.type === "messages" && kept.messages[0] === message && kept.ts === ts && continuations.has(kept) === i > 0) {
        row = kept;
      } else {
        row = { type: "messages", role: item.role, messages: [message], ts };
        if (i > 0) continuations.add(row);
      }
      parts.set(key, row);
      rows.push(row);
    });
  }
  return { rows, parts };
}

function isSorted(list: Keyed[]): boolean {
  for (let i = 1; i < list.length; i++) if (list[i].ts < list[i - 1].ts) return false;
  return true;
}

/** Local calendar day of a time, comparable with ===. */
export function localDayKey(ts: number): number {
  const d = new Date(ts);
  return d.getFullYear() * 10_000 + d.getMonth() * 100 + d.getDate();
}

/** "Today", "Yesterday", or the short weekday, month and day (with the year when not this year). */
export function dayLabel(ts: number, now: number = Date.now(), locale?: string): string {
  const day = new Date(ts);
  const today = new Date(now);
  const midnight = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
  const diff = Math.round((midnight(today) - midnight(day)) / 86_400_000);
  if (diff === 0) return "Today";
  if (diff === 1) return "Yesterday";
  const options: Intl.DateTimeFormatOptions = { weekday: "short", month: "short", day: "numeric" };
  if (day.getFullYear() !== today.getFullYear()) options.year = "numeric";
  return day.toLocaleDateString(locale, options);
}

// A message is never changed in place, so its content lower-cased once
// serves every later query: a search of a long conversation then reads its
// messages instead of lower-casing each of them again on every keystroke.
const lowerCased = new WeakMap<ChatMessage, string>();

function lowerCaseOf(message: ChatMessage): string {
  let text = lowerCased.get(message);
  if (text === undefined) {
    text = message.content.toLowerCase();
    lowerCased.set(message, text);
  }
  return text;
}

/** The last search of each list: the panel counts the messages the list then shows. */
const lastSearch = new WeakMap<readonly ChatMessage[], { query: string; found: readonly ChatMessage[] }>();

/** Messages whose content holds the query, case-insensitively; all of them for an empty query. */
export function filterMessages(messages: readonly ChatMessage[], query: string | undefined): readonly ChatMessage[] {
  if (!query) return messages;
  const last = lastSearch.get(messages);
  if (last?.query === query) return last.found;
  const needle = query.toLowerCase();
  const found = messages.filter((m) => lowerCaseOf(m).includes(needle));
  lastSearch.set(messages, { query, found });
  return found;
}
