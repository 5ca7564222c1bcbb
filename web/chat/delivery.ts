// What became of the user's messages that went out on a connection that was
// then lost. Nothing on the wire acknowledges a user message, so only the
// session's stored history tells which of them reached the service.

import type { ChatMessageFrame } from "./frames";
import type { ChatMessage } from "./types";

export interface SentMessage {
  messageId: string;
  frame: ChatMessageFrame;
}

/** The user's messages of one session as far as the transport knows them. */
export interface DeliveryLedger {
  /** The session they went into; null: the one the service announces next. */
  sessionId: string | null;
  /** Ids of the user messages the session's history held when it was last seen; null when unknown. */
  held: ReadonlySet<string> | null;
  /** Sent since then, in order. */
  sent: SentMessage[];
  /** A connection some of them went out on has been lost since. */
  inDoubt: boolean;
}

export function freshLedger(sessionId: string | null, held: ReadonlySet<string> | null = new Set()): DeliveryLedger {
  return { sessionId, held, sent: [], inDoubt: false };
}

/**
 * A conversation the user left while it still owed its session something:
 * messages queued or in doubt, or shown as not sent. It waits here, with the
 * messages as they were shown, until that conversation is opened again.
 */
export interface ParkedConversation {
  ledger: DeliveryLedger;
  queued: SentMessage[];
  messages: ChatMessage[];
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function userEntries(history: unknown): Record<string, unknown>[] {
  return Array.isArray(history) ? history.filter((m): m is Record<string, unknown> => isRecord(m) && m.role === "user") : [];
}

/** The ids of the user messages of a stored history. */
export function storedUserIds(history: unknown): Set<string> {
  return new Set(userEntries(history).flatMap((m) => (typeof m.id === "string" ? [m.id] : [])));
}

/**
 * How many of `sent` the history holds. The service keeps a message once, in
 * the order it arrived, and a connection loses only what followed what got
 * through, so what arrived is a leading part of `sent`, stored after the
 * `held` messages. Others may have written to the session meanwhile (another
 * window, other participants), so what is new in the history is searched for
 * the sent messages in order, passing over the rest. Null when the history
 * cannot tell: no history came, or messages were sent while the held ones
 * were unknown.
 */
export function countArrived(
  history: unknown,
  held: ReadonlySet<string> | null,
  sent: readonly SentMessage[],
  shownIds: ReadonlySet<string>,
): number | null {
  if (!Array.isArray(history)) return null;
  if (sent.length === 0) return 0;
  if (held === null) return null;
  let arrived = 0;
  for (const m of userEntries(history)) {
    if (arrived === sent.length) break;
    if (typeof m.id !== "string" || held.has(m.id) || shownIds.has(m.id)) continue;
    if (m.content === sent[arrived].frame.text) arrived += 1;
  }
  return arrived;
}

/** The sent messages that no reply follows on screen: the ones that look unanswered. */
export function unansweredIds(messages: readonly ChatMessage[], sent: readonly SentMessage[]): Set<string> {
  let lastReply = -1;
  messages.forEach((m, i) => {
    if (m.role === "assistant") lastReply = i;
  });
  const after = new Set(messages.slice(lastReply + 1).map((m) => m.id));
  return new Set(sent.map((s) => s.messageId).filter((id) => after.has(id)));
}
