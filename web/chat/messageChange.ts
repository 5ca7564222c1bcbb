// Tells a change at the end of the list (a delta of the last message, a new
// message) apart from a change of the list, so that such changes can take the
// cheap path (wait for the next frame, post only what changed between
// windows) while everything else goes out as before.

import type { ChatMessage, ChatTransportSnapshot } from "./types";

/** Whether `next` is `previous` with only its last message changed (same id); earlier messages keep their identity. */
export function onlyLastMessageChanged(previous: readonly ChatMessage[], next: readonly ChatMessage[]): boolean {
  const last = next.length - 1;
  if (last < 0 || previous.length !== next.length || previous[last].id !== next[last].id) return false;
  for (let i = 0; i < last; i++) if (previous[i] !== next[i]) return false;
  return true;
}

/**
 * The messages at the end of `next` that are new or changed, when `next` is
 * `previous` with messages added after it or its last message changed (the
 * same id; earlier messages keep their identity). Null when the list changed
 * in any other way.
 */
export function messagesChangedAtEnd(previous: readonly ChatMessage[], next: readonly ChatMessage[]): ChatMessage[] | null {
  const last = previous.length - 1;
  if (last < 0 || next.length < previous.length || next[last].id !== previous[last].id) return null;
  for (let i = 0; i < last; i++) if (previous[i] !== next[i]) return null;
  return next.slice(next[last] === previous[last] ? previous.length : last);
}

/** Whether the only news between the snapshots is more of a reply that was streaming before and still is. */
export function isStreamingDelta(previous: ChatTransportSnapshot, next: ChatTransportSnapshot): boolean {
  for (const key of Object.keys(next) as (keyof ChatTransportSnapshot)[]) {
    if (key !== "messages" && previous[key] !== next[key]) return false;
  }
  const last = next.messages.length - 1;
  return (
    onlyLastMessageChanged(previous.messages, next.messages) &&
    previous.messages[last].streaming === true &&
    next.messages[last].streaming === true
  );
}
