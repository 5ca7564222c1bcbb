// The bookkeeping behind the user's messages of one transport: those waiting
// to go out, those that went out and may have been lost with their
// connection, how the session's history settles them, and the conversations
// the user left while they still owed their session something.

import {
  countArrived,
  freshLedger,
  storedUserIds,
  unansweredIds,
  type DeliveryLedger,
  type ParkedConversation,
  type SentMessage,
} from "./delivery";
import type { ChatMessageFrame } from "./frames";
import { markDelivery } from "./reducer";
import { reconnectDelay } from "./sessionUrl";
import type { ChatMessage, ChatSession, ChatSessionSummary } from "./types";

/** What the tracker needs of the transport it works for. */
export interface DeliveryHost {
  /** The conversation on screen. */
  messages(): ChatMessage[];
  showMessages(messages: ChatMessage[]): void;
  /** The service has confirmed a session on the open connection. */
  sessionLive(): boolean;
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
  private settling: object | null = null;
  /** Set while a history that could not be read waits to be read again on this connection. */
  private rereadTimer: ReturnType<typeof setTimeout> | null = null;
  private rereadAttempt = 0;
  /** Conversations the user left that still owe their session messages, by session id. */
  private readonly parked = new Map<string, ParkedConversation>();

  constructor(
    private readonly host: DeliveryHost,
    sessionId: string | null,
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
    if (this.ledger.inDoubt || this.ledger.held === null) {
      this.settleDoubt(sessionId);
      return;
    }
    if (this.ledger.sessionId === null) this.ledger.sessionId = sessionId;
    else if (this.ledger.sessionId !== sessionId) this.ledger = freshLedger(sessionId);
    this.flushOutbox();
  }

  /** The connection some messages went out on is gone: those not answered yet show as on their way again. */
  connectionLost(): void {
    this.stop();
    for (const { ledger } of this.parked.values()) if (ledger.sent.length > 0) ledger.inDoubt = true;
    const { sent } = this.ledger;
    if (sent.length === 0) return;
    this.ledger.inDoubt = true;
    const messages = this.host.messages();
    this.host.showMessages(markDelivery(messages, unansweredIds(messages, sent), "pending"));
  }

  /** Stops settling: the connection it read on is gone or closed. */
  stop(): void {
    this.settling = null;
    this.rereadAttempt = 0;
    if (this.rereadTimer === null) return;
    clearTimeout(this.rereadTimer);
    this.rereadTimer = null;
  }

  /** Queued messages can no longer go: they stay on screen as not sent. */
  abandonQueued(): void {
    const ids = new Set(this.outbox.map((q) => q.messageId));
    this.outbox = [];
    this.host.showMessages(markDelivery(this.host.messages(), ids, "failed"));
  }

  /** Forgets everything: the transport is gone. */
  clear(): void {
    this.outbox = [];
    this.parked.clear();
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
    const owedIds = new Set([...queuedIds, ...ledger.sent.map((m) => m.messageId)]);
    const owed = this.host.messages().filter((m) => m.delivery !== undefined || owedIds.has(m.id));
    const sessionId = ledger.sessionId ?? sessionShown;
    if (sessionId === null) {
      return owed.filter((m) => m.delivery !== undefined || queuedIds.has(m.id)).map((m) => ({ ...m, delivery: "failed" as const }));
    }
    if (owed.length > 0) this.parked.set(sessionId, { ledger: { ...ledger, sessionId }, queued, messages: owed });
    return [];
  }

  /** A new conversation, whose session the service names next. */
  startNew(): void {
    this.ledger = freshLedger(null);
  }

  /**
   * Opens a past conversation with its history: what it owed its session
   * when the user left it comes back. Gives the messages that were set aside
   * with it, to show after the history.
   */
  enter(sessionId: string, history: unknown): ChatMessage[] | null {
    const parked = this.parked.get(sessionId);
    this.parked.delete(sessionId);
    this.ledger = parked ? { ...parked.ledger, sessionId } : freshLedger(sessionId, storedUserIds(history));
    this.outbox = parked ? parked.queued : [];
    return parked?.messages ?? null;
  }

  /** A conversation opened again takes up what it still owed its session, by the history just loaded. */
  takeUp(history: unknown): void {
    const ledger = this.ledger;
    if (this.settle(ledger, ledger.sessionId ?? "", history, true)) this.settled();
    else if (ledger.inDoubt) this.readAgainLater(ledger.sessionId ?? "");
    else this.flushOutbox();
  }

  /**
   * The service lists a session once it stores a message, so a conversation
   * left before any of its messages was stored would have no way back to it:
   * those come first.
   */
  withWaiting(sessions: ChatSessionSummary[]): ChatSessionSummary[] {
    const listed = new Set(sessions.map((s) => s.sessionId));
    const waiting: ChatSessionSummary[] = [];
    for (const [sessionId, { messages }] of this.parked) {
      const last = messages.at(-1);
      if (listed.has(sessionId) || !last) continue;
      waiting.unshift({ sessionId, messageCount: messages.length, preview: last.content, lastMessageAt: last.timestamp });
    }
    return [...waiting, ...sessions];
  }

  /**
   * A user message goes out only into a session that is known and whose
   * history can account for it later; until then it waits in the outbox.
   */
  private canSend(): boolean {
    const { ledger } = this;
    return this.host.sessionLive() && !this.settling && !ledger.inDoubt && ledger.sessionId !== null && ledger.held !== null;
  }

  /**
   * Asks the service for the history of the session the doubtful messages
   * went into and sends again those it lacks, unless the service has moved to
   * another session, where they would land out of place: those show as not
   * sent. Nothing new goes out meanwhile. A history that cannot be had is
   * asked for again; until it answers, the messages stay on their way.
   */
  private settleDoubt(announced: string): void {
    const token = {};
    this.settling = token;
    const ledger = this.ledger;
    const current = () => this.settling === token && !this.host.isDisposed();
    const answered = (data: unknown) => {
      if (!current()) return;
      // A session the service no longer has holds none of them; the one it resumed must answer with its history.
      const gone = (data === null || data === undefined) && announced !== ledger.sessionId;
      const history = gone ? [] : (data as ChatSession | null)?.messages;
      if (this.settle(ledger, announced, history, false)) this.settled();
      else this.readAgainLater(announced);
    };
    const failed = () => {
      if (current()) this.readAgainLater(announced);
    };
    if (ledger.sessionId === null) failed();
    else this.host.request("sessions.get", { sessionId: ledger.sessionId }, answered, failed);
  }

  /** The history could not tell: it is read again after a pause, on this connection or on the next one. */
  private readAgainLater(announced: string): void {
    const token = {};
    this.settling = token;
    this.rereadAttempt += 1;
    this.rereadTimer = setTimeout(() => {
      this.rereadTimer = null;
      if (this.settling === token) this.settleDoubt(announced);
    }, reconnectDelay(this.rereadAttempt));
  }

  private settled(): void {
    this.settling = null;
    this.rereadAttempt = 0;
    this.flushOutbox();
  }

  /**
   * Tells the ledger's messages apart by the session's history: those it
   * holds have arrived; of a doubtful ledger, those it lacks go again in
   * their own session or show as not sent in another. With the history on
   * screen (a conversation opened again), the copies of those that arrived
   * give way to the history's. False when the history cannot tell.
   */
  private settle(ledger: DeliveryLedger, announced: string, history: unknown, historyOnScreen: boolean): boolean {
    const messages = this.host.messages();
    const shownIds = new Set(historyOnScreen ? [] : messages.map((m) => m.id));
    const arrived = countArrived(history, ledger.held, ledger.sent, shownIds);
    if (arrived === null) return false;
    const resumed = announced === ledger.sessionId;
    const missing = ledger.sent.slice(arrived);
    const again = ledger.inDoubt && resumed ? missing : [];
    const failedIds = new Set(ledger.inDoubt && !resumed ? missing.map((m) => m.messageId) : []);
    const arrivedIds = new Set(ledger.sent.slice(0, arrived).map((m) => m.messageId));

    this.ledger = resumed ? freshLedger(announced, storedUserIds(history)) : freshLedger(announced);
    // Not doubted, they are still on their way on a live connection.
    if (!ledger.inDoubt) this.ledger.sent = missing;
    const shown = historyOnScreen ? messages.filter((m) => !arrivedIds.has(m.id)) : markDelivery(messages, arrivedIds, undefined);
    // Those going again lose their mark as they go, in the flush that follows.
    this.host.showMessages(markDelivery(shown, failedIds, "failed"));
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
