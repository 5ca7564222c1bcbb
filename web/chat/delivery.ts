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
  /** User messages the session's history held when it was last seen; null when unknown. */
  held: number | null;
  /** Sent since then, in order. */
  sent: SentMessage[];
  /** A connection some of them went out on has been lost since. */
  inDoubt: boolean;
}

export function freshLedger(sessionId: string | null, held: number | null = 0): DeliveryLedger {
  return { sessionId, held, sent: [], inDoubt: false };
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function userEntries(history: unknown): Record<string, unknown>[] {
  return Array.isArray(history) ? history.filter((m): m is Record<string, unknown> => isRecord(m) && m.role === "user") : [];
}

/** The user messages of a stored history, counted as stored, malformed ones included. */
export function countUserMessages(history: unknown): number {
  return userEntries(history).length;
}

/**
 * How many of `sent` the history holds. The service keeps a message once, in
 * the order it arrived, and a connection loses only what followed what got
 * through, so what arrived is a leading part of `sent`, stored after the
 * `held` messages. Messages already on screen (other participants' that came
 * as frames) are passed over. Null when the history cannot tell: the held
 * count is unknown, or what follows it is not the sent messages in order
 * (someone else wrote to the session), or no history came.
 */
export function countArrived(
  history: unknown,
  held: number | null,
  sent: readonly SentMessage[],
  shownIds: ReadonlySet<string>,
): number | null {
  if (!Array.isArray(history) || held === null) return null;
  const users = userEntries(history);
  if (users.length < held) return null;
  const later = users.slice(held).filter((m) => !(typeof m.id === "string" && shownIds.has(m.id)));
  if (later.length > sent.length) return null;
  return later.every((m, i) => m.content === sent[i].frame.text) ? later.length : null;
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
