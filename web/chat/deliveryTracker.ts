// The bookkeeping behind the user's messages of one transport: those waiting
// to go out, those that went out and may have been lost with their
// connection, how the session's history settles them, and the conversations
// the user left while they still owed their session something.

import {
  freshLedger,
  historyVerdict,
  listWithWaiting,
  standings,
  storedUserIds,
  unansweredIds,
  type DeliveryLedger,
  type ParkedConversation,
  type SentMessage,
  type Standing,
  type WaitingConversation,
} from "./delivery";
import type { ChatMessageFrame } from "./frames";
import { markDelivery } from "./reducer";
import { answersForAnotherSession } from "./records";
import { reconnectDelay } from "./sessionUrl";
import type { ChatMessage, ChatSession, ChatSessionSummary } from "./types";

/** What the tracker needs of the transport it works for. */
export interface DeliveryHost {
  /** The conversation on screen. */
  messages(): ChatMessage[];
  showMessages(messages: ChatMessage[]): void;
  /** The service has confirmed a session on the open connection. */
  sessionLive(): boolean;
  /** A connection is on its way or will be tried by itself: a closed one for good waits for the user. */
  connectionComing(): boolean;
  /** Sends on the open socket; false when there is none. */
  send(frame: ChatMessageFrame): boolean;
  /** A request on the open connection, whose answer is handled as its frame arrives. */
  request(method: string, params: Record<string, unknown>, resolve: (data: unknown) => void, reject: (error: Error) => void): void;
  isDisposed(): boolean;
}

export class DeliveryTracker {
  /**
   * Messages typed while they could not go. They are on screen marked
   * pending and go out, in order, as soon as the service confirms the next
   * session; if that can no longer happen they are marked as not sent.
   */
  private outbox: SentMessage[] = [];
  /**
   * The messages that went out, for telling after a lost connection which of
   * them arrived. Until that is settled (`settling`), nothing new goes out, so
   * what may go again stays ahead of it.
   */
  private ledger: DeliveryLedger;
  /** The settling under way: the history is read, and read again after a failed read, until the limit. */
  private settling: object | null = null;
  private rereadTimer: ReturnType<typeof setTimeout> | null = null;
  private rereadAttempt = 0;
  private limitTimer: ReturnType<typeof setTimeout> | null = null;
  /** Conversations the user left that still owe their session messages, by session id. */
  private readonly parked = new Map<string, ParkedConversation>();
  private waiting: readonly WaitingConversation[] = [];

  /** `settleLimitMs`: how long the history may take to settle doubtful messages before they show as not confirmed. */
  constructor(
    private readonly host: DeliveryHost,
    sessionId: string | null,
    private readonly settleLimitMs: number,
  ) {
    // A session resumed unseen has a history of unknown length.
    this.ledger = sessionId ? freshLedger(sessionId, null) : freshLedger(null);
  }

  /** Sends a message the user typed, or queues it behind what waits; whether it went out. */
  submit(message: SentMessage): boolean {
    const sent = this.outbox.length === 0 && this.canSend() && this.sendUserMessage(message);
    if (!sent) this.outbox.push(message);
    return sent;
  }

  sessionConfirmed(sessionId: string): void {
    if (this.settling) return;
    const { ledger } = this;
    if (ledger.doubted > 0 || ledger.held === null) {
      this.beginSettling(sessionId);
      return;
    }
    if (ledger.sessionId === null) ledger.sessionId = sessionId;
    else if (ledger.sessionId !== sessionId) this.ledger = freshLedger(sessionId);
    this.takeBackLeft();
    this.flushOutbox();
  }

  /** The connection some messages went out on is gone: those not answered yet show as on their way again. */
  connectionLost(): void {
    this.stop();
    for (const { ledger } of this.parked.values()) ledger.doubted = ledger.sent.length;
    const { ledger } = this;
    ledger.doubted = ledger.sent.length;
    ledger.unsettled = false;
    if (ledger.sent.length === 0) return;
    const messages = this.host.messages();
    const unanswered = unansweredIds(messages, ledger.sent);
    // One already called not confirmed keeps saying so until the history tells.
    for (const m of messages) if (m.delivery === "unconfirmed") unanswered.delete(m.id);
    this.host.showMessages(markDelivery(messages, unanswered, "pending"));
  }

  /**
   * No session comes on this connection: the service did not name one within
   * the limit, or ended the connection for good. What waits to go is not
   * sent, and what went out and is still unanswered is not confirmed, until
   * a session comes and its history tells.
   */
  noSessionComing(): void {
    this.abandonQueued();
    this.markUnconfirmed();
  }

  /** Stops settling: the connection it read on is gone or closed, or the history told. */
  stop(): void {
    this.settling = null;
    this.rereadAttempt = 0;
    if (this.rereadTimer !== null) clearTimeout(this.rereadTimer);
    if (this.limitTimer !== null) clearTimeout(this.limitTimer);
    this.rereadTimer = null;
    this.limitTimer = null;
  }

  /** Queued messages can no longer go: they stay on screen as not sent. */
  abandonQueued(): void {
    const ids = new Set(this.outbox.map((q) => q.messageId));
    this.outbox = [];
    this.host.showMessages(markDelivery(this.host.messages(), ids, "failed"));
  }

  /**
   * Check again, on a message shown as not confirmed: the history is read
   * once more, and each of the doubtful messages settles by it (held ones
   * show as sent, missing ones go again), or shows as not confirmed again
   * after the limit.
   */
  check(messageId: string): void {
    const { ledger } = this;
    const doubted = ledger.sent.slice(0, ledger.doubted);
    if (!doubted.some((m) => m.messageId === messageId)) return;
    // Nothing could read the history until the user reconnects: it stays as it is.
    if (!this.host.sessionLive() && !this.host.connectionComing()) return;
    const messages = this.host.messages();
    const ids = new Set(messages.filter((m) => m.delivery === "unconfirmed").map((m) => m.id));
    this.host.showMessages(markDelivery(messages, ids, "pending"));
    ledger.unsettled = false;
    // A settling under way settles them too; off line, the next session does.
    if (!this.settling && this.host.sessionLive() && ledger.sessionId !== null) this.beginSettling(ledger.sessionId);
  }

  /** Forgets everything: the transport is gone. */
  clear(): void {
    this.outbox = [];
    this.parked.clear();
    this.waiting = [];
    this.stop();
  }

  /**
   * Sets aside what the conversation being left still owes its session: the
   * messages queued, in doubt or not sent stay with it, to be taken up when
   * it is opened again, rather than go into the conversation opened now. A
   * conversation the service never named has nowhere to be opened again:
   * its messages come along, as not sent, for the user to decide.
   */
  leave(sessionShown: string | null): ChatMessage[] {
    this.stop();
    const queued = this.outbox;
    this.outbox = [];
    const ledger = this.ledger;
    const queuedIds = new Set(queued.map((q) => q.messageId));
    const messages = this.host.messages();
    // One the agent has answered has reached the service: it owes nothing.
    const owedIds = new Set([...queuedIds, ...unansweredIds(messages, ledger.sent)]);
    const owed = messages.filter((m) => m.delivery !== undefined || owedIds.has(m.id));
    const sessionId = ledger.sessionId ?? sessionShown;
    if (sessionId === null) {
      return owed.filter((m) => m.delivery !== undefined || queuedIds.has(m.id)).map((m) => ({ ...m, delivery: "failed" as const }));
    }
    if (owed.length > 0) {
      this.parked.set(sessionId, { ledger: { ...ledger, sessionId }, queued, messages: owed });
      this.listWaiting();
    }
    return [];
  }

  /** A new conversation, whose session the service names next. */
  startNew(): void {
    this.ledger = freshLedger(null);
  }

  /**
   * Opens a past conversation with its history: what it owed its session
   * when the user left it comes back. Gives the messages that were set aside
   * with it, to show after the history, or null when none were.
   */
  enter(sessionId: string, history: unknown): ChatMessage[] | null {
    const parked = this.parked.get(sessionId);
    this.parked.delete(sessionId);
    this.ledger = parked ? { ...parked.ledger, sessionId } : freshLedger(sessionId, storedUserIds(history));
    this.outbox = parked ? parked.queued : [];
    if (!parked) return null;
    this.listWaiting();
    return parked.messages;
  }

  /** A conversation opened again takes up what it still owed its session, by the history just loaded. */
  takeUp(history: unknown): void {
    const ledger = this.ledger;
    if (this.settle(ledger, ledger.sessionId ?? "", history, true)) this.settled();
    else this.beginSettling(ledger.sessionId ?? "");
  }

  /**
   * A conversation the service no longer has: what it still owed comes back
   * as not sent, for the user to send again where they are, or to drop.
   */
  giveBack(sessionId: string): ChatMessage[] {
    const parked = this.parked.get(sessionId);
    if (!parked) return [];
    this.parked.delete(sessionId);
    this.listWaiting();
    return parked.messages.map((m) => ({ ...m, delivery: "failed" as const }));
  }

  /**
   * The user's messages no session has confirmed, each with the session it
   * belongs to (null: the new conversation the service has not named) and
   * where it stands there: here, those waiting, marked, or sent and not
   * answered yet; and all that the conversations left still owe.
   */
  owed(): { sessionId: string | null; message: ChatMessage; standing: Standing | null }[] {
    const { ledger } = this;
    const messages = this.host.messages();
    const unanswered = unansweredIds(messages, ledger.sent);
    const queued = new Set(this.outbox.map((q) => q.messageId));
    const owedHere = (m: ChatMessage) => m.role === "user" && (m.delivery !== undefined || queued.has(m.id) || unanswered.has(m.id));
    const withStandings = (sessionId: string | null, owed: ChatMessage[], of: DeliveryLedger, behind: SentMessage[]) => {
      const standing = standings(of, new Set(owed.map((m) => m.id)), behind);
      return owed.map((message) => ({ sessionId, message, standing: standing.get(message.id) ?? null }));
    };
    return [
      ...withStandings(ledger.sessionId, messages.filter(owedHere), ledger, this.outbox),
      ...[...this.parked].flatMap(([sessionId, left]) => withStandings(sessionId, left.messages, left.ledger, left.queued)),
    ];
  }

  /**
   * Takes up a message an earlier page or another window owed its session:
   * one that may have gone out is in doubt, as after a lost connection, and
   * the session's history settles it when its conversation is open; one not
   * sent stays so. One of a conversation the service never named has no
   * session to go to: it shows here as not sent.
   */
  restore(sessionId: string | null, message: ChatMessage, sent: SentMessage | null): void {
    const { ledger } = this;
    if (sessionId === null || sessionId === ledger.sessionId) {
      const messages = inTypedOrder(this.host.messages(), sessionId === null ? { ...message, delivery: "failed" } : message);
      this.host.showMessages(messages);
      if (sessionId === null || !sent) return;
      addDoubted(ledger, sent, messages);
      ledger.unsettled = false;
      if (!this.settling && this.host.sessionLive()) this.beginSettling(sessionId);
      return;
    }
    const parked = this.parked.get(sessionId) ?? { ledger: freshLedger(sessionId, null), queued: [], messages: [] };
    parked.messages = inTypedOrder(parked.messages, message);
    if (sent) addDoubted(parked.ledger, sent, parked.messages);
    this.parked.set(sessionId, parked);
    this.listWaiting();
  }

  /**
   * The session of the conversation on screen is one that was set aside
   * still owing messages (left by the user, or by a page that has ended):
   * they come back here, or leaving the conversation on screen would set
   * aside its own in their place. Those that may have gone out are in doubt,
   * for the history to settle as if an ended page had left them; those
   * queued go ahead of the ones queued here, which were typed after them.
   */
  private takeBackLeft(): void {
    const { sessionId } = this.ledger;
    const left = sessionId === null ? undefined : this.parked.get(sessionId);
    if (sessionId === null || !left) return;
    this.parked.delete(sessionId);
    this.listWaiting();
    this.outbox = [...left.queued, ...this.outbox];
    const queued = new Set(left.queued.map((q) => q.messageId));
    const standing = standings(left.ledger, new Set(left.messages.map((m) => m.id)), []);
    const sent = new Map(left.ledger.sent.map((m) => [m.messageId, m]));
    for (const message of left.messages) {
      const went = queued.has(message.id) ? undefined : sent.get(message.id);
      const doubted = went && { messageId: went.messageId, frame: went.frame, standing: standing.get(went.messageId) ?? null };
      this.restore(sessionId, message, doubted ?? null);
    }
  }

  /** Conversations left with messages still waiting, the latest left first; a new list whenever that changes. */
  get waitingConversations(): readonly WaitingConversation[] {
    return this.waiting;
  }

  withWaiting(sessions: ChatSessionSummary[]): ChatSessionSummary[] {
    return listWithWaiting(sessions, this.waiting);
  }

  private listWaiting(): void {
    const waiting: WaitingConversation[] = [];
    for (const [sessionId, { messages }] of this.parked) {
      const last = messages.at(-1);
      if (last) waiting.unshift({ sessionId, count: messages.length, preview: last.content, lastMessageAt: last.timestamp });
    }
    this.waiting = waiting;
  }

  /**
   * A user message goes out only into a session that is known and whose
   * history can account for it later, or once the history has had its time
   * to settle those before it; until then it waits in the outbox.
   */
  private canSend(): boolean {
    const { ledger } = this;
    const accountable = ledger.unsettled || (ledger.doubted === 0 && ledger.held !== null);
    return this.host.sessionLive() && !this.settling && ledger.sessionId !== null && accountable;
  }

  /**
   * Asks the service for the history of the session the doubtful messages
   * went into and sends again those it lacks, unless the service has moved to
   * another session, where they would land out of place: those show as not
   * sent. Nothing new goes out meanwhile. A history that cannot be had is
   * asked for again, until the limit: then the messages show as not
   * confirmed and the ones behind them go.
   */
  private beginSettling(announced: string): void {
    this.stop();
    const run = {};
    this.settling = run;
    this.limitTimer = setTimeout(() => {
      this.limitTimer = null;
      if (this.settling === run) this.giveUp();
    }, this.settleLimitMs);
    this.readHistory(announced, run);
  }

  private readHistory(announced: string, run: object): void {
    const ledger = this.ledger;
    const current = () => this.settling === run && !this.host.isDisposed();
    const answered = (data: unknown) => {
      if (!current()) return;
      if (answersForAnotherSession(data, ledger.sessionId ?? "")) {
        this.readAgainLater(announced, run);
        return;
      }
      // A session the service no longer has holds none of them; the one it resumed must answer with its history.
      const gone = (data === null || data === undefined) && announced !== ledger.sessionId;
      const history = gone ? [] : (data as ChatSession | null)?.messages;
      if (this.settle(ledger, announced, history, false)) this.settled();
      else this.readAgainLater(announced, run);
    };
    const failed = () => {
      if (current()) this.readAgainLater(announced, run);
    };
    if (ledger.sessionId === null) failed();
    else this.host.request("sessions.get", { sessionId: ledger.sessionId }, answered, failed);
  }

  /** The history could not be had: it is read again after a pause, while the limit allows. */
  private readAgainLater(announced: string, run: object): void {
    this.rereadAttempt += 1;
    this.rereadTimer = setTimeout(() => {
      this.rereadTimer = null;
      if (this.settling === run) this.readHistory(announced, run);
    }, reconnectDelay(this.rereadAttempt));
  }

  private settled(): void {
    this.stop();
    // The service may have moved the conversation into one set aside.
    this.takeBackLeft();
    this.flushOutbox();
  }

  /** The history could not settle the doubtful messages: they say so, and the ones behind them go. */
  private giveUp(): void {
    this.stop();
    this.ledger.unsettled = true;
    this.markUnconfirmed();
    this.flushOutbox();
  }

  /** The doubtful messages shown as on their way are not confirmed. */
  private markUnconfirmed(): void {
    const { ledger } = this;
    const doubted = new Set(ledger.sent.slice(0, ledger.doubted).map((m) => m.messageId));
    const messages = this.host.messages();
    const ids = new Set(messages.filter((m) => m.delivery === "pending" && doubted.has(m.id)).map((m) => m.id));
    this.host.showMessages(markDelivery(messages, ids, "unconfirmed"));
  }

  /**
   * Tells the ledger's messages apart by the session's history, each on its
   * own: those it holds have arrived; doubtful ones it lacks go again in
   * their own session or show as not sent in another; others it lacks are
   * still on their way; those it cannot tell about say so, and are left to
   * the user. The copies of those that arrived give way to the history's
   * where that is on screen. False when no history came.
   */
  private settle(ledger: DeliveryLedger, announced: string, history: unknown, historyOnScreen: boolean): boolean {
    const messages = this.host.messages();
    // Another writer's messages came as frames of their own, under the ids the history holds them by.
    const shownIds = new Set(historyOnScreen ? [] : messages.filter((m) => m.senderId !== undefined).map((m) => m.id));
    const verdict = historyVerdict(history, ledger.held, ledger.sent, shownIds);
    if (verdict === null) return false;
    const { arrived, untold } = verdict;
    const resumed = announced === ledger.sessionId;
    const missing = (list: SentMessage[]) => list.filter((m) => !arrived.has(m.messageId) && !untold.has(m.messageId));
    const lost = missing(ledger.sent.slice(0, ledger.doubted));
    // Those going again stand after what this page has now read of the history.
    const again = resumed ? lost.map(({ messageId, frame }) => ({ messageId, frame })) : [];
    const failedIds = new Set(resumed ? [] : lost.map((m) => m.messageId));

    this.ledger = resumed ? freshLedger(announced, storedUserIds(history)) : freshLedger(announced);
    this.ledger.sent = missing(ledger.sent.slice(ledger.doubted));
    const onScreen = new Set(messages.map((m) => m.id));
    const storedShown = ([, storedId]: [string, string | null]) => historyOnScreen || (storedId !== null && onScreen.has(storedId));
    const givingWay = new Set([...arrived].filter(storedShown).map(([id]) => id));
    const shown = markDelivery(messages.filter((m) => !givingWay.has(m.id)), new Set(arrived.keys()), undefined);
    // Those going again lose their mark as they go, in the flush that follows.
    this.host.showMessages(markDelivery(markDelivery(shown, failedIds, "failed"), untold, "unknown"));
    this.outbox = [...again, ...this.outbox];
    return true;
  }

  private flushOutbox(): void {
    if (!this.canSend()) return;
    const sent = new Set<string>();
    while (this.outbox.length > 0 && this.sendUserMessage(this.outbox[0])) sent.add(this.outbox.shift()!.messageId);
    this.host.showMessages(markDelivery(this.host.messages(), sent, undefined));
  }

  private sendUserMessage(message: SentMessage): boolean {
    if (!this.host.send(message.frame)) return false;
    this.ledger.sent.push(message);
    return true;
  }
}

/** The user's messages with one taken up from elsewhere put in the order they were typed in. */
function inTypedOrder(messages: ChatMessage[], message: ChatMessage): ChatMessage[] {
  const at = messages.findIndex((m) => m.role === "user" && m.timestamp > message.timestamp);
  return at < 0 ? [...messages, message] : [...messages.slice(0, at), message, ...messages.slice(at)];
}

/** A message taken up from elsewhere joins those in doubt, in the order they were typed in. */
function addDoubted(ledger: DeliveryLedger, sent: SentMessage, messages: readonly ChatMessage[]): void {
  const typedAt = new Map(messages.map((m) => [m.id, m.timestamp]));
  const time = (m: SentMessage) => typedAt.get(m.messageId) ?? Number.POSITIVE_INFINITY;
  const at = ledger.sent.slice(0, ledger.doubted).findIndex((m) => time(m) > time(sent));
  ledger.sent.splice(at < 0 ? ledger.doubted : at, 0, sent);
  ledger.doubted += 1;
}
