// Tells a change of the last message apart from a change of the list, so that
// streaming deltas can take the cheap path (wait for the next frame, post one
// message between windows) while everything else goes out as before.

import type { ChatMessage, ChatTransportSnapshot } from "./types";

/** Whether `next` is `previous` with only its last message changed (same id); earlier messages keep their identity. */
export function onlyLastMessageChanged(previous: readonly ChatMessage[], next: readonly ChatMessage[]): boolean {
  const last = next.length - 1;
  if (last < 0 || previous.length !== next.length || previous[last].id !== next[last].id) return false;
  for (let i = 0; i < last; i++) if (previous[i] !== next[i]) return false;
  return true;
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
