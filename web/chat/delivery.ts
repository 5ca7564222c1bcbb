// What became of the user's messages that went out on a connection that was
// then lost. Nothing on the wire acknowledges a user message, so only the
// session's stored history tells which of them reached the service.

import type { ChatMessageFrame } from "./frames";
import type { ChatMessage, ChatSessionSummary } from "./types";

export interface SentMessage {
  messageId: string;
  frame: ChatMessageFrame;
  /**
   * Set on a message taken up from a page that has ended: where it stood
   * there, or null when that page did not know. This page's own messages
   * stand after the ledger's `held` ones.
   */
  standing?: Standing | null;
}

/**
 * Where a message stood in its session's history when it went out, as its
 * page knew it: after the user message `after` (null: the history held none
 * of them), and behind `earlierCopies` messages of the same words that page
 * sent there since, which have reached the service. A page that takes the
 * message up tells by it whether the history holds the message, as its own
 * page would have, though the history it read itself may hold the message
 * already, and no earlier copy of its words is taken for it.
 */
export interface Standing {
  after: string | null;
  earlierCopies: number;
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

const lastOfHeld = new WeakMap<ReadonlySet<string>, string | null>();

/** The last of the held ones, in the history's order: held sets are made in that order and never changed. */
function lastHeld(held: ReadonlySet<string>): string | null {
  let last = lastOfHeld.get(held);
  if (last === undefined) {
    last = null;
    for (const id of held) last = id;
    lastOfHeld.set(held, last);
  }
  return last;
}

/**
 * Where each owed message of a ledger stands, for the page that may take it
 * up after this one: those sent and those queued behind them stand after the
 * held ones and behind the ledger's messages of the same words that are no
 * longer owed (they have been answered); one taken up from elsewhere keeps
 * its own standing. Null where the held ones are unknown.
 */
export function standings(ledger: DeliveryLedger, owedIds: ReadonlySet<string>, queued: readonly SentMessage[]): Map<string, Standing | null> {
  const found = new Map<string, Standing | null>();
  const after = ledger.held === null ? undefined : lastHeld(ledger.held);
  const answered = new Map<string, number>();
  const here = ({ frame }: SentMessage): Standing | null =>
    after === undefined ? null : { after, earlierCopies: answered.get(frame.text) ?? 0 };
  for (const sent of ledger.sent) {
    if (sent.standing !== undefined) found.set(sent.messageId, sent.standing);
    else if (owedIds.has(sent.messageId)) found.set(sent.messageId, here(sent));
    else answered.set(sent.frame.text, (answered.get(sent.frame.text) ?? 0) + 1);
  }
  for (const message of queued) found.set(message.messageId, here(message));
  return found;
}

const clientIdOf = (entry: Record<string, unknown>): string | null =>
  typeof entry.clientMessageId === "string" ? entry.clientMessageId : null;

const storedIdOf = (entry: Record<string, unknown>): string | null => (typeof entry.id === "string" ? entry.id : null);

/** What a session's history tells of the messages sent into it. */
export interface HistoryVerdict {
  /** Those it holds, each with the id it holds it under (null: none). */
  arrived: Map<string, string | null>;
  /** Those it cannot tell about. */
  untold: Set<string>;
}

/**
 * What the history tells of the `sent` messages, each decided on its own. A
 * service that keeps the id the client gave each message answers exactly: a
 * stored message is this one only when it carries this one's id, so the same
 * words from another window or another participant are not taken for it. Of
 * a service that keeps none, the user messages stored after where the sent
 * ones stood are matched by their words, in the order they went, passing
 * over those of other participants (they name their sender) and those shown
 * as another writer's; the most of `sent` that can be matched that way count
 * as arrived. A message cannot be told about when where it stood is unknown,
 * or no longer in the history. Null when no history came.
 */
export function historyVerdict(
  history: unknown,
  held: ReadonlySet<string> | null,
  sent: readonly SentMessage[],
  shownIds: ReadonlySet<string>,
): HistoryVerdict | null {
  if (!Array.isArray(history)) return null;
  const verdict: HistoryVerdict = { arrived: new Map(), untold: new Set() };
  if (sent.length === 0) return verdict;
  const entries = userEntries(history);
  if (entries.some((m) => clientIdOf(m) !== null)) {
    const stored = new Map<string, string | null>();
    for (const m of entries) {
      const clientId = clientIdOf(m);
      if (clientId !== null && typeof m.senderId !== "string") stored.set(clientId, storedIdOf(m));
    }
    for (const m of sent) {
      const clientId = m.frame.clientMessageId;
      if (clientId !== undefined && stored.has(clientId)) verdict.arrived.set(m.messageId, stored.get(clientId)!);
    }
    return verdict;
  }
  // A history without any of the user's messages holds none of these, whatever it held before.
  if (entries.length === 0) return verdict;
  return matchedByWords(history, held, sent, shownIds, verdict);
}

interface StoredEntry {
  /** Where it stands in the history. */
  at: number;
  id: string | null;
  content: unknown;
}

/** One message to find by its words, and which of the stored ones may be it. */
interface Sought {
  text: string;
  /** Null for a message that is only known to have arrived, sought so that no other one is taken for it. */
  messageId: string | null;
  mayBe: (entry: StoredEntry) => boolean;
}

function matchedByWords(
  history: unknown[],
  held: ReadonlySet<string> | null,
  sent: readonly SentMessage[],
  shownIds: ReadonlySet<string>,
  verdict: HistoryVerdict,
): HistoryVerdict {
  const own: StoredEntry[] = [];
  const positions = new Map<string, number>();
  history.forEach((m, at) => {
    if (!isRecord(m) || m.role !== "user") return;
    const id = storedIdOf(m);
    if (id !== null) positions.set(id, at);
    if (typeof m.senderId !== "string" && !(id !== null && shownIds.has(id))) own.push({ at, id, content: m.content });
  });
  const afterHeld = (entry: StoredEntry) => held !== null && entry.id !== null && !held.has(entry.id);
  const sought: Sought[] = [];
  // The earlier copies of a taken-up one's words, each sought once however many stand behind it.
  const copiesSought = new Map<string, number>();
  let earliest = Number.POSITIVE_INFINITY;
  /** Where the stored messages that may be one taken up begin; undefined when where it stood is no longer there. */
  const startAfter = (after: string | null): number | undefined => {
    if (after === null) return 0;
    const at = positions.get(after);
    return at === undefined ? undefined : at + 1;
  };
  for (const m of sent) {
    const { standing } = m;
    if (standing === undefined) {
      if (held === null) verdict.untold.add(m.messageId);
      else sought.push({ text: m.frame.text, messageId: m.messageId, mayBe: afterHeld });
      continue;
    }
    const from = standing === null ? undefined : startAfter(standing.after);
    if (standing === null || from === undefined) {
      verdict.untold.add(m.messageId);
      continue;
    }
    earliest = Math.min(earliest, from);
    const mayBe = (entry: StoredEntry) => entry.at >= from;
    const text = m.frame.text;
    const copies = JSON.stringify([standing.after, text]);
    const already = copiesSought.get(copies) ?? 0;
    for (let copy = already; copy < standing.earlierCopies; copy++) sought.push({ text, messageId: null, mayBe });
    copiesSought.set(copies, Math.max(already, standing.earlierCopies));
    sought.push({ text, messageId: m.messageId, mayBe });
  }
  const candidates = own.filter((entry) => afterHeld(entry) || entry.at >= earliest);
  for (const [i, j] of matchInOrder(sought, candidates)) {
    const { messageId } = sought[i];
    if (messageId !== null) verdict.arrived.set(messageId, candidates[j].id);
  }
  return verdict;
}

/**
 * The pairs of sought and stored messages whose words, in order, make the
 * longest run that `stored` holds in the same order: one the service lost
 * leaves the ones after it matched, and the same words sent twice match two
 * stored copies.
 */
function matchInOrder(sought: readonly Sought[], stored: readonly StoredEntry[]): [number, number][] {
  const pairs = (i: number, j: number) => sought[i].text === stored[j].content && sought[i].mayBe(stored[j]);
  // longest[i][j]: how many of sought[i..] match in stored[j..].
  const longest = Array.from({ length: sought.length + 1 }, () => new Array<number>(stored.length + 1).fill(0));
  for (let i = sought.length - 1; i >= 0; i--) {
    for (let j = stored.length - 1; j >= 0; j--) {
      longest[i][j] = pairs(i, j) ? longest[i + 1][j + 1] + 1 : Math.max(longest[i + 1][j], longest[i][j + 1]);
    }
  }
  const matched: [number, number][] = [];
  for (let i = 0, j = 0; i < sought.length && j < stored.length; ) {
    if (pairs(i, j) && longest[i][j] === longest[i + 1][j + 1] + 1) {
      matched.push([i, j]);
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
