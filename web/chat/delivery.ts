// What became of the user's messages that went out on a connection that was
// then lost. Nothing on the wire acknowledges a user message, so only the
// session's stored history tells which of them reached the service.

import type { ChatMessageFrame } from "./frames";
import type { ChatMessage, ChatSessionSummary } from "./types";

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
  /** Sent since then and not yet seen stored, in order. */
  sent: SentMessage[];
  /**
   * How many of `sent`, from the first, went out on a connection that has
   * been lost since: those the history lacks must go again. The rest went
   * out on the open connection and may still be on their way.
   */
  doubted: number;
  /**
   * The history could not settle the doubted ones in time: they show as not
   * confirmed, and new messages go out meanwhile.
   */
  unsettled: boolean;
}

export function freshLedger(sessionId: string | null, held: ReadonlySet<string> | null = new Set()): DeliveryLedger {
  return { sessionId, held, sent: [], doubted: 0, unsettled: false };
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

/** A conversation the user left with messages it still owes its session. */
export interface WaitingConversation {
  sessionId: string;
  /** How many of its messages wait. */
  count: number;
  preview: string;
  lastMessageAt: number;
}

/**
 * The service lists a session once it stores a message, so a conversation
 * left before any of its messages was stored would have no way back to it:
 * those come first, the latest left first.
 */
export function listWithWaiting(sessions: ChatSessionSummary[], waiting: readonly WaitingConversation[]): ChatSessionSummary[] {
  const listed = new Set(sessions.map((s) => s.sessionId));
  const unlisted = waiting
    .filter((w) => !listed.has(w.sessionId))
    .map(({ sessionId, count, preview, lastMessageAt }) => ({ sessionId, messageCount: count, preview, lastMessageAt }));
  return unlisted.length === 0 ? sessions : [...unlisted, ...sessions];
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

const clientIdOf = (entry: Record<string, unknown>): string | null =>
  typeof entry.clientMessageId === "string" ? entry.clientMessageId : null;

/**
 * The ids of the `sent` messages the history holds, each decided on its own.
 * A service that keeps the id the client gave each message answers exactly:
 * a stored message is this one only when it carries this one's id, so the
 * same words from another window or another participant are not taken for
 * it. Of a service that keeps none, the user messages stored since the
 * `held` ones are matched by their words, in the order they went, passing
 * over those of other participants (they name their sender) and those
 * already shown as another writer's; the most of `sent` that can be matched
 * that way count as arrived. Null when the history cannot tell: no history
 * came, or messages were sent while the held ones were unknown and it holds
 * messages of the user's that carry no id.
 */
export function arrivedIds(
  history: unknown,
  held: ReadonlySet<string> | null,
  sent: readonly SentMessage[],
  shownIds: ReadonlySet<string>,
): Set<string> | null {
  if (!Array.isArray(history)) return null;
  if (sent.length === 0) return new Set();
  const entries = userEntries(history);
  if (entries.some((m) => clientIdOf(m) !== null)) {
    const stored = new Set(entries.flatMap((m) => (typeof m.senderId === "string" ? [] : [clientIdOf(m)])));
    return new Set(sent.filter((m) => m.frame.clientMessageId !== undefined && stored.has(m.frame.clientMessageId)).map((m) => m.messageId));
  }
  // A history without any of the user's messages holds none of these, whatever it held before.
  if (entries.length === 0) return new Set();
  if (held === null) return null;
  const fresh = entries.filter((m) => typeof m.id === "string" && !held.has(m.id) && !shownIds.has(m.id) && typeof m.senderId !== "string");
  return matchInOrder(
    sent,
    fresh.map((m) => m.content),
  );
}

/**
 * The messages of `sent` whose texts, in order, make the longest run that
 * `stored` holds in the same order: one the service lost leaves the ones
 * after it matched, and the same words sent twice match two stored copies.
 */
function matchInOrder(sent: readonly SentMessage[], stored: readonly unknown[]): Set<string> {
  // longest[i][j]: how many of sent[i..] match in stored[j..].
  const longest = Array.from({ length: sent.length + 1 }, () => new Array<number>(stored.length + 1).fill(0));
  for (let i = sent.length - 1; i >= 0; i--) {
    for (let j = stored.length - 1; j >= 0; j--) {
      longest[i][j] =
        sent[i].frame.text === stored[j] ? longest[i + 1][j + 1] + 1 : Math.max(longest[i + 1][j], longest[i][j + 1]);
    }
  }
  const matched = new Set<string>();
  for (let i = 0, j = 0; i < sent.length && j < stored.length; ) {
    if (sent[i].frame.text === stored[j] && longest[i][j] === longest[i + 1][j + 1] + 1) {
      matched.add(sent[i].messageId);
      i += 1;
      j += 1;
    } else if (longest[i + 1][j] >= longest[i][j + 1]) i += 1;
    else j += 1;
  }
  return matched;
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
