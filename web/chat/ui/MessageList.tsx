import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState, type CSSProperties } from "react";
import { ArrowDown } from "lucide-react";

import { cn } from "../../ui";
import type { ActivityEntry, BrowserTakeover, ChatMessage, ChatSuggestion } from "../types";
import { ActivityEntryRow } from "./ActivityRows";
import { BrowserTakeoverCard } from "./BrowserTakeoverCard";
import { ActivityLine, ChatEmptyState, DaySeparator, SuggestionChips, ThinkingIndicator } from "./ChatStates";
import type { MarkdownComponents } from "../../ui/markdown/markdownComponents";
import { MessageBoundary } from "./MessageBoundary";
import { MessageBubble } from "./MessageBubble";
import { groupRange, isRendered, sameRange, type GroupRange, type Viewport } from "./listWindow";
import { regroupRows, type GroupedRows } from "./rowGroups";
import {
  continuesGroup,
  filterMessages,
  localDayKey,
  rowStartAtOrBefore,
  timelineItemKey,
  timelineRows,
  type TimelineItem,
  type TimelineRows,
} from "./timeline";
import { useTimeline } from "./useTimeline";

/** Closer to the bottom than this counts as being at the bottom. */
export const FOLLOW_THRESHOLD_PX = 80;

export interface MessageListProps {
  messages: ChatMessage[];
  isStreaming: boolean;
  emptyTitle?: string;
  emptySubtitle?: string;
  className?: string;
  markdownComponents?: MarkdownComponents;
  toolActivity?: string | null;
  suggestions?: ChatSuggestion[];
  onSuggestionSelect?: (suggestion: ChatSuggestion) => void;
  /** Suggestion chips show their icons unless this is false. */
  showSuggestionIcons?: boolean;
  searchQuery?: string;
  /** Sends a message that could not go once more. */
  onResendMessage?: (messageId: string) => void;
  /** Reads the history again for a message shown as not confirmed. */
  onCheckMessage?: (messageId: string) => void;
  /** Drops a message left to the user: not sent, or not told about. */
  onDiscardMessage?: (messageId: string) => void;
  activity?: ActivityEntry[];
  takeovers?: BrowserTakeover[];
  allExpanded?: boolean;
  expandAllVersion?: number;
  conversationKey?: string;
}

const NONE: never[] = [];

const isTool = (item: TimelineItem | undefined) => item?.type === "activity" && item.entry.kind === "tool";

interface RowProps {
  item: TimelineItem;
  separator: boolean;
  spaced: boolean;
  /** The row shows more of the group of the row before it. */
  continues: boolean;
  chainedWithPrevious: boolean;
  chainedWithNext: boolean;
  expanded: boolean;
  onToggleEntry: (id: string) => void;
  markdownComponents?: MarkdownComponents;
  onResendMessage?: (messageId: string) => void;
  onCheckMessage?: (messageId: string) => void;
  onDiscardMessage?: (messageId: string) => void;
}

// Memoised so that rows the last delta did not touch skip rendering: the
// timeline keeps their items' identity.
const TimelineRow = memo(function TimelineRow({
  item,
  separator,
  spaced,
  continues,
  markdownComponents,
  onResendMessage,
  onCheckMessage,
  onDiscardMessage,
  ...activityProps
}: RowProps) {
  // A row that continues a group stands as far below the one before as the group's bubbles stand apart.
  const gap = separator ? undefined : item.type === "activity" ? "mt-1.5" : continues ? "mt-0.5" : "mt-3";
  return (
    <>
      {separator && <DaySeparator ts={item.ts} />}
      <div className={cn(spaced && gap)}>
        {item.type === "activity" ? (
          <ActivityEntryRow entry={item.entry} {...activityProps} />
        ) : item.type === "takeover" ? (
          <BrowserTakeoverCard entry={item.entry} />
        ) : (
          <div className="flex flex-col gap-0.5">
            {item.messages.map((message, i) => (
              <MessageBoundary key={message.id} message={message}>
                <MessageBubble
                  message={message}
                  markdownComponents={markdownComponents}
                  groupedWithPrevious={i > 0 || continues}
                  onResend={onResendMessage}
                  onCheck={onCheckMessage}
                  onDiscard={onDiscardMessage}
                />
              </MessageBoundary>
            ))}
          </div>
        )}
      </div>
    </>
  );
});

/** A group's guessed height per row until it has been laid out once; afterwards the browser keeps its real one. */
const GUESSED_ROW_PX = 80;

/**
 * Messages at the end of a conversation whose rows are built when it opens;
 * the earlier ones stand as one spacer, a guessed row each, and are built this
 * many more at a time as the reader scrolls near them. Opening a session of
 * any length then costs what its last messages do.
 */
export const BUILT_MESSAGES = 1_000;

interface Built {
  messages: readonly ChatMessage[];
  from: number;
}

/** Whether `next` is `previous` with messages added at its end or its last one changed (as a reply streams). */
function grownAtEnd(previous: readonly ChatMessage[], next: readonly ChatMessage[]): boolean {
  const last = previous.length - 1;
  return last < next.length && previous[0] === next[0] && (last < 0 || previous[last].id === next[last].id);
}

/**
 * Where the built rows of `messages` start when `reach` of its last messages
 * are wanted: never later than before for the same conversation grown at its
 * end, so a new message does not take rows away from above the reader. Any
 * other list (a search typed or cleared) starts afresh: the place before is
 * one in another list.
 */
function builtFrom(messages: readonly ChatMessage[], reach: number, plain: boolean, previous: Built | null): number {
  if (!plain || messages.length <= reach) return 0;
  const from = rowStartAtOrBefore(messages, messages.length - reach);
  return previous !== null && grownAtEnd(previous.messages, messages) ? Math.min(previous.from, from) : from;
}

interface GroupProps {
  items: TimelineItem[];
  /** Read back from the element when the list measures its groups. */
  groupKey: string;
  /** Day of the row before the group, null for the first group. */
  dayBefore: number | null;
  toolBefore: boolean;
  toolAfter: boolean;
  /** Any group but the last: the browser may skip laying it out while it is off screen. */
  settled: boolean;
  expansion: Record<string, boolean>;
  allExpanded: boolean;
  onToggleEntry: (id: string) => void;
  markdownComponents?: MarkdownComponents;
  onResendMessage?: (messageId: string) => void;
  onCheckMessage?: (messageId: string) => void;
  onDiscardMessage?: (messageId: string) => void;
}

// While a reply streams only the last group renders: the others are compared
// by their rows' identity, which the timeline keeps for rows that did not change.
function sameGroup(a: GroupProps, b: GroupProps): boolean {
  for (const key of Object.keys(a) as (keyof GroupProps)[]) {
    if (key !== "items" && a[key] !== b[key]) return false;
  }
  return a.items.length === b.items.length && a.items.every((item, i) => item === b.items[i]);
}

const TimelineGroup = memo(function TimelineGroup({ items, groupKey, dayBefore, toolBefore, toolAfter, settled, expansion, allExpanded, ...rowProps }: GroupProps) {
  // The last group records its real height too, so it keeps it when it
  // settles and is skipped at once: the view would jump otherwise.
  const style: CSSProperties = {
    contentVisibility: settled ? "auto" : undefined,
    containIntrinsicSize: `auto ${items.length * GUESSED_ROW_PX}px`,
  };
  return (
    <div className="flex shrink-0 flex-col" style={style} data-group-key={groupKey} data-rows={items.length}>
      {items.map((item, i) => {
        const previous = items[i - 1];
        const day = localDayKey(item.ts);
        const previousDay = previous ? localDayKey(previous.ts) : dayBefore;
        const entryId = item.type === "activity" ? item.entry.id : null;
        const continues = continuesGroup(item);
        return (
          <TimelineRow
            key={timelineItemKey(item)}
            item={item}
            separator={!continues && previousDay !== day}
            spaced={i > 0 || dayBefore !== null}
            continues={continues}
            chainedWithPrevious={isTool(item) && (previous ? isTool(previous) : toolBefore)}
            chainedWithNext={isTool(item) && (i + 1 < items.length ? isTool(items[i + 1]) : toolAfter)}
            expanded={entryId !== null ? (expansion[entryId] ?? allExpanded) : false}
            {...rowProps}
          />
        );
      })}
    </div>
  );
}, sameGroup);

function isNearBottom(el: HTMLElement): boolean {
  return el.scrollHeight - el.scrollTop - el.clientHeight < FOLLOW_THRESHOLD_PX;
}

export function MessageList({
  messages,
  isStreaming,
  emptyTitle,
  emptySubtitle,
  className,
  markdownComponents,
  toolActivity = null,
  suggestions = NONE,
  onSuggestionSelect,
  showSuggestionIcons = true,
  searchQuery,
  onResendMessage,
  onCheckMessage,
  onDiscardMessage,
  activity = NONE,
  takeovers = NONE,
  allExpanded = false,
  expandAllVersion = 0,
  conversationKey,
}: MessageListProps) {
  const query = searchQuery ?? "";
  const shownMessages = useMemo(() => filterMessages(messages, query), [messages, query]);
  const shownActivity = query ? NONE : activity;
  const shownTakeovers = query ? NONE : takeovers;
  const [reach, setReach] = useState(BUILT_MESSAGES);
  const built = useRef<Built | null>(null);
  const plain = shownActivity.length === 0 && shownTakeovers.length === 0;
  const from = useMemo(() => builtFrom(shownMessages, reach, plain, built.current), [shownMessages, reach, plain]);
  built.current = { messages: shownMessages, from };
  const builtMessages = useMemo(() => (from === 0 ? shownMessages : shownMessages.slice(from)), [shownMessages, from]);
  // The messages not built yet: their guessed height, and the day of the last of them.
  const unbuiltPx = from * GUESSED_ROW_PX;
  const dayBeforeBuilt = from > 0 ? localDayKey(shownMessages[from - 1].timestamp) : null;
  const timeline = useTimeline(builtMessages, shownActivity, shownTakeovers);
  const rows = useRef<TimelineRows | null>(null);
  const grouped = useRef<GroupedRows<TimelineItem> | null>(null);
  const groups = useMemo(() => {
    rows.current = timelineRows(rows.current, timeline);
    grouped.current = regroupRows(grouped.current, rows.current.rows, timelineItemKey);
    return grouped.current.groups;
  }, [timeline]);

  const [expansion, setExpansion] = useState<Record<string, boolean>>({});
  useEffect(() => setExpansion({}), [expandAllVersion, conversationKey]);
  const allExpandedRef = useRef(allExpanded);
  allExpandedRef.current = allExpanded;
  const onToggleEntry = useCallback((id: string) => {
    setExpansion((map) => ({ ...map, [id]: !(map[id] ?? allExpandedRef.current) }));
  }, []);

  const scroller = useRef<HTMLDivElement | null>(null);
  const anchor = useRef<HTMLDivElement | null>(null);
  const following = useRef(true);
  const seenCount = useRef(messages.length);
  const [newCount, setNewCount] = useState<number | null>(null);
  // A smooth scroll to the bottom passes through positions far from it; while
  // one runs, only a move upwards (the user's) stops the following.
  const autoScrolling = useRef(false);
  const lastScrollTop = useRef(0);

  // Only the groups near the viewport are rendered; the others are spacers of
  // their last measured height (or a guess until they have been laid out).
  const measured = useRef(new Map<string, { rows: number; px: number }>());
  const view = useRef<Viewport>({ top: 0, height: 0 });
  /** The first group in view and how far below the viewport's top it was, held while the user reads. */
  const scrollAnchor = useRef<{ key: string; offset: number } | null>(null);
  const renderedRange = useRef<GroupRange | null>(null);
  const [, rerender] = useReducer((n: number) => n + 1, 0);

  const shownGroups = useRef(groups);
  shownGroups.current = groups;
  const heightsOf = useCallback(
    (list: TimelineItem[][]) =>
      list.map((items) => {
        const known = measured.current.get(timelineItemKey(items[0]));
        if (!known) return items.length * GUESSED_ROW_PX;
        return known.rows === items.length ? known.px : (known.px / known.rows) * items.length;
      }),
    [],
  );
  const unbuilt = useRef(unbuiltPx);
  unbuilt.current = unbuiltPx;
  // The messages not built yet are one more group before the others, so the
  // range tells when the reader comes near them.
  const currentRange = useCallback(
    () => groupRange([unbuilt.current, ...heightsOf(shownGroups.current)], following.current ? null : view.current),
    [heightsOf],
  );

  const measure = useCallback(() => {
    const el = scroller.current;
    if (!el) return;
    for (const child of el.children) {
      const { groupKey, rows } = (child as HTMLElement).dataset;
      const px = (child as HTMLElement).offsetHeight;
      // Nothing laid out (a hidden panel) is no measurement.
      if (groupKey && rows && px > 0) measured.current.set(groupKey, { rows: Number(rows), px });
    }
    view.current = { top: el.scrollTop, height: el.clientHeight };
  }, []);

  const recordAnchor = useCallback(() => {
    const el = scroller.current;
    if (!el) return;
    for (const child of el.children) {
      const group = child as HTMLElement;
      if (group.dataset.groupKey && group.offsetTop + group.offsetHeight > el.scrollTop) {
        scrollAnchor.current = { key: group.dataset.groupKey, offset: group.offsetTop - el.scrollTop };
        return;
      }
    }
    scrollAnchor.current = null;
  }, []);

  /**
   * After groups were rendered, replaced by spacers or changed size: the list
   * held at the bottom stays there, and otherwise the group the user was
   * reading stays where it was (the browser's own scroll anchoring is not
   * there in every web view, so the list does it).
   */
  const settle = useCallback(
    (windowMoved: boolean) => {
      const el = scroller.current;
      if (!el) return;
      measure();
      if (following.current) {
        if (windowMoved) el.scrollTop = el.scrollHeight;
      } else if (scrollAnchor.current) {
        const { key, offset } = scrollAnchor.current;
        for (const child of el.children) {
          const group = child as HTMLElement;
          if (group.dataset.groupKey !== key) continue;
          const drift = group.offsetTop - el.scrollTop - offset;
          if (Math.abs(drift) >= 1) el.scrollTop += drift;
          break;
        }
      }
      view.current = { top: el.scrollTop, height: el.clientHeight };
      lastScrollTop.current = el.scrollTop;
      if (!sameRange(renderedRange.current, currentRange())) rerender();
    },
    [measure, currentRange],
  );

  const groupHeights = heightsOf(groups);
  const rangeWithUnbuilt = groupRange([unbuiltPx, ...groupHeights], following.current ? null : view.current);
  const range: GroupRange = { first: rangeWithUnbuilt.first - 1, last: rangeWithUnbuilt.last - 1 };
  const nearUnbuilt = from > 0 && rangeWithUnbuilt.first === 0;
  const previousRange = useRef<GroupRange | null>(null);
  useLayoutEffect(() => {
    const moved = !sameRange(previousRange.current, rangeWithUnbuilt);
    previousRange.current = rangeWithUnbuilt;
    renderedRange.current = rangeWithUnbuilt;
    settle(moved);
  });
  useEffect(() => {
    if (nearUnbuilt) setReach((wanted) => Math.max(wanted, shownMessages.length - from) + BUILT_MESSAGES);
  }, [nearUnbuilt, from, shownMessages.length]);

  useEffect(() => {
    const el = scroller.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => settle(following.current));
    for (const child of el.children) if ((child as HTMLElement).dataset.groupKey) observer.observe(child);
    return () => observer.disconnect();
  });

  const onScroll = useCallback(() => {
    const el = scroller.current;
    if (!el) return;
    const movedUp = el.scrollTop < lastScrollTop.current;
    lastScrollTop.current = el.scrollTop;
    const atBottom = isNearBottom(el);
    if (atBottom || movedUp) autoScrolling.current = false;
    following.current = atBottom || autoScrolling.current;
    if (following.current) {
      setNewCount(null);
      seenCount.current = messages.length;
    }
    view.current = { top: el.scrollTop, height: el.clientHeight };
    recordAnchor();
    if (!sameRange(renderedRange.current, currentRange())) rerender();
  }, [messages.length, recordAnchor, currentRange]);

  const lastContent = messages[messages.length - 1]?.content;
  const followedCount = useRef(-1);
  useEffect(() => {
    if (following.current) {
      autoScrolling.current = true;
      // A new message glides into view. More of the same reply jumps: a
      // smooth scroll started again on every frame of a fast stream falls
      // further behind than it moves; so does a whole conversation loaded.
      const added = messages.length - followedCount.current;
      const glide = followedCount.current >= 0 && added > 0 && added <= 3;
      anchor.current?.scrollIntoView?.(glide ? { behavior: "smooth", block: "end" } : { block: "end" });
      seenCount.current = messages.length;
    } else if (messages.length > 0) {
      setNewCount(Math.max(0, messages.length - seenCount.current));
    }
    followedCount.current = messages.length;
  }, [messages.length, lastContent, isStreaming]);

  const scrollToBottom = () => {
    const el = scroller.current;
    autoScrolling.current = true;
    following.current = true;
    if (el) el.scrollTo?.({ top: el.scrollHeight, behavior: "smooth" });
    setNewCount(null);
    // Far up, the groups at the bottom are not rendered yet: they are, and the list jumps there.
    if (!sameRange(renderedRange.current, currentRange())) rerender();
  };

  const streamingMessage = messages.some((m) => m.streaming === true);
  const empty = shownMessages.length === 0 && shownActivity.length === 0 && shownTakeovers.length === 0 && !isStreaming;
  if (empty) {
    if (query) {
      return (
        <div className={cn("flex flex-1 items-center justify-center p-6 text-sm text-text-muted", className)}>
          No messages match “{query}”
        </div>
      );
    }
    return <ChatEmptyState title={emptyTitle} subtitle={emptySubtitle} />;
  }

  return (
    <div
      ref={scroller}
      onScroll={onScroll}
      className={cn("relative flex min-h-0 flex-1 flex-col overflow-y-auto px-4 py-3 [overflow-anchor:none]", className)}
      data-testid="message-list"
    >
      {unbuiltPx > 0 && <div key="unbuilt" className="shrink-0" style={{ height: unbuiltPx }} aria-hidden="true" />}
      {groups.map((items, g) => {
        if (!isRendered(range, g, groups.length)) {
          // A run of groups left out is one spacer, at the place of its first group.
          if (g > 0 && !isRendered(range, g - 1, groups.length)) return null;
          let px = 0;
          for (let k = g; k < groups.length && !isRendered(range, k, groups.length); k++) px += groupHeights[k];
          return <div key={`gap:${timelineItemKey(items[0])}`} className="shrink-0" style={{ height: px }} aria-hidden="true" />;
        }
        const before = groups[g - 1]?.[groups[g - 1].length - 1];
        const after = groups[g + 1]?.[0];
        return (
          <TimelineGroup
            key={timelineItemKey(items[0])}
            groupKey={timelineItemKey(items[0])}
            items={items}
            dayBefore={before ? localDayKey(before.ts) : dayBeforeBuilt}
            toolBefore={isTool(before)}
            toolAfter={isTool(after)}
            settled={g < groups.length - 1}
            expansion={expansion}
            allExpanded={allExpanded}
            onToggleEntry={onToggleEntry}
            markdownComponents={markdownComponents}
            onResendMessage={onResendMessage}
            onCheckMessage={onCheckMessage}
            onDiscardMessage={onDiscardMessage}
          />
        );
      })}
      <div className="mt-3 flex flex-col gap-2 empty:mt-0">
        <ActivityLine activity={toolActivity} />
        {suggestions.length > 0 && onSuggestionSelect && !isStreaming && (
          <SuggestionChips suggestions={suggestions} onSelect={onSuggestionSelect} showIcons={showSuggestionIcons} />
        )}
        {isStreaming && !streamingMessage && <ThinkingIndicator />}
      </div>
      <div ref={anchor} className="h-px shrink-0" />
      {newCount !== null && (
        <button
          type="button"
          onClick={scrollToBottom}
          aria-label={newCount > 0 ? `Scroll to ${newCount} new messages` : "Scroll to bottom"}
          className="sticky bottom-2 mx-auto mt-auto inline-flex items-center gap-1.5 rounded-full border border-border bg-surface-elevated px-3 py-1.5 text-xs text-text-secondary shadow-popover hover:text-text-primary"
        >
          <ArrowDown size={14} aria-hidden />
          {newCount > 0 && <span className="rounded-full bg-accent px-1.5 text-[10px] font-semibold text-white">{newCount}</span>}
        </button>
      )}
    </div>
  );
}
