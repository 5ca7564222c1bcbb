import { useMemo, useRef } from "react";

import type { ActivityEntry, BrowserTakeover, ChatMessage } from "../types";
import { buildTimeline, GROUP_WINDOW_MS, keepUnchangedItems, type TimelineItem } from "./timeline";

interface Built {
  messages: readonly ChatMessage[];
  items: TimelineItem[];
}

interface Previous extends Built {
  /** Built from messages alone, so the cheap extension applies. */
  plain: boolean;
}

/**
 * The timeline after a message list that differs from the previous one only
 * at its end (a delta of the streaming reply, a new message): every earlier
 * item keeps its identity, so rows that did not change are not rendered again.
 * Null when the change is of another kind and the timeline must be rebuilt.
 */
export function extendTimeline(previous: Built, messages: readonly ChatMessage[]): TimelineItem[] | null {
  const before = previous.messages;
  const kept = before.length - 1;
  if (kept < 0 || messages.length < before.length || messages.length > before.length + 8) return null;
  for (let i = 0; i < kept; i++) if (messages[i] !== before[i]) return null;
  for (let i = kept; i < messages.length; i++) {
    const prior = messages[i - 1];
    if (prior && messages[i].timestamp < prior.timestamp) return null;
  }

  const items = previous.items.slice();
  const tail = items[items.length - 1];
  // The list was not in time order before: its end is not the timeline's end.
  if (tail?.type !== "messages" || tail.messages[tail.messages.length - 1] !== before[kept]) return null;
  // Take the previous last message out of its group, then group it and the newcomers again.
  const remaining = tail.messages.slice(0, -1);
  items.pop();
  if (remaining.length > 0) items.push({ ...tail, messages: remaining, ts: remaining[remaining.length - 1].timestamp });
  for (let i = kept; i < messages.length; i++) {
    const message = messages[i];
    const last = items[items.length - 1];
    if (last?.type === "messages" && last.role === message.role && message.timestamp - last.ts < GROUP_WINDOW_MS) {
      items[items.length - 1] = { ...last, messages: [...last.messages, message], ts: message.timestamp };
    } else {
      items.push({ type: "messages", role: message.role, messages: [message], ts: message.timestamp });
    }
  }
  return items;
}

/**
 * The timeline after earlier messages were put before the previous ones (a
 * long conversation built further back as the reader scrolls up): the
 * previous items stay as they were after the new ones. Null when the change is
 * of another kind. The previous first message must begin a row of its own.
 */
export function prependTimeline(previous: Built, messages: readonly ChatMessage[]): TimelineItem[] | null {
  const before = previous.messages;
  const added = messages.length - before.length;
  if (added <= 0 || before.length === 0) return null;
  for (let i = 0; i < before.length; i++) if (messages[added + i] !== before[i]) return null;
  const earlier = messages.slice(0, added);
  for (let i = 1; i < earlier.length; i++) if (earlier[i].timestamp < earlier[i - 1].timestamp) return null;
  if (earlier[added - 1].timestamp > before[0].timestamp) return null;
  return buildTimeline(earlier).concat(previous.items);
}

/**
 * `buildTimeline`, extended in place of rebuilt while only the end of the
 * conversation moves; when rebuilt, items that did not change keep their identity.
 */
export function useTimeline(
  messages: readonly ChatMessage[],
  activity: readonly ActivityEntry[] | undefined,
  takeovers: readonly BrowserTakeover[] | undefined,
): TimelineItem[] {
  const previous = useRef<Previous | null>(null);
  return useMemo(() => {
    const before = previous.current;
    const plain = (activity?.length ?? 0) === 0 && (takeovers?.length ?? 0) === 0;
    const extended = plain && before?.plain ? (extendTimeline(before, messages) ?? prependTimeline(before, messages)) : null;
    const items = extended ?? keepUnchangedItems(before?.items ?? [], buildTimeline(messages, activity, takeovers));
    previous.current = { messages, items, plain };
    return items;
  }, [messages, activity, takeovers]);
}
