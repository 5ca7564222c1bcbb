// An in-memory chat service for the transport's random tests: two sessions
// whose histories it keeps, streamed replies, lost messages, failing or held
// history reads and other writers, all played one step at a time.
import { expect, vi } from "vitest";

import type { ChatTransport } from "../transport";
import type { FakeWebSocket } from "./fakeWebSocket";

/** What the connection and the service do, in the proportions the random runs draw them. */
export const SERVICE_EVENTS = ["accept", "deliver", "deliver", "deliver", "drop", "retry", "focus", "failRead", "lose"] as const;

export type ServiceEvent = (typeof SERVICE_EVENTS)[number];

const serviceEvents: ReadonlySet<string> = new Set(SERVICE_EVENTS);

export const isServiceEvent = (step: string): step is ServiceEvent => serviceEvents.has(step);

/** Presses Check again on every message shown as not confirmed. */
export function checkAgain(transport: ChatTransport): void {
  for (const m of transport.getSnapshot().messages) if (m.delivery === "unconfirmed") transport.checkMessage(m.id);
}

/** The messages still on their way, or waiting to be told about. */
export const waiting = (transport: ChatTransport) =>
  transport.getSnapshot().messages.filter((m) => m.delivery === "pending" || m.delivery === "unconfirmed");

/** Lets the continuations of promises settled by the last frame run. */
export const nextTurn = () => new Promise<void>((resolve) => setImmediate(resolve));

/**
 * Answers every user message with a reply streamed in parts, delivered one
 * frame at a time, and keeps the history of its two sessions, s1 and s2, with
 * the id the client gave each message when `keepsClientIds`. It reads what
 * the client sent only when it is about to send something itself, so a drop
 * loses what came in on that connection since; a message lost on the way
 * ends its connection once the frames read with it are handled.
 */
export class FakeChatService {
  received: string[] = [];
  /** What each session stored of the user's own messages, in order. */
  stored = new Map<string, string[]>([
    ["s1", []],
    ["s2", []],
  ]);
  private histories = new Map<string, { id: string; role: "user"; content: string }[]>([
    ["s1", []],
    ["s2", []],
  ]);
  private sessionOf = new Map<FakeWebSocket, string>();
  private stamp = 0;
  queue: object[] = [];
  replies: string[] = [];
  finished = new Set<string>();
  participants = new Set<string>();
  /** History reads still to be answered with an error. */
  failingReads = 0;
  /** While set, history reads are held back unanswered, to be answered together by `answerHeldReads`. */
  holdingReads = false;
  private heldReads: { socket: FakeWebSocket; answer: object }[] = [];
  /** The next message frame is lost on the way, and its connection with it. */
  loseNext = false;
  private read = new Map<FakeWebSocket, number>();

  constructor(
    private readonly sockets: FakeWebSocket[],
    private readonly withIds: boolean,
    private readonly keepsClientIds = true,
  ) {}

  get current(): FakeWebSocket | undefined {
    return this.sockets.at(-1);
  }

  /** Takes in what the client sent since the last look. */
  pump(): void {
    for (const socket of this.sockets) {
      let next = this.read.get(socket) ?? 0;
      let lost = false;
      while (next < socket.sent.length) lost = this.receive(socket, socket.sent[next++]) || lost;
      this.read.set(socket, next);
      if (lost && socket === this.current) this.drop();
    }
  }

  /** Whether the frame was a message lost on the way. */
  private receive(socket: FakeWebSocket, frame: Record<string, unknown>): boolean {
    // What comes in on a connection that is no longer the open one is handled, and its answers go nowhere.
    const answering = socket === this.current;
    if (frame.type === "req" && frame.method === "sessions.get" && answering) {
      const sessionId = String((frame.params as { sessionId?: string }).sessionId);
      const history = this.histories.get(sessionId);
      let answer: object;
      if (this.failingReads > 0) {
        this.failingReads -= 1;
        answer = { type: "res", id: frame.id, ok: false, error: "Unavailable" };
      } else answer = { type: "res", id: frame.id, ok: true, data: history ? { sessionId, messages: [...history] } : null };
      if (this.holdingReads) this.heldReads.push({ socket, answer });
      else this.queue.push(answer);
    }
    if (frame.type === "control" && frame.action === "resume-session" && this.histories.has(String(frame.sessionId))) {
      this.sessionOf.set(socket, String(frame.sessionId));
    }
    if (frame.type !== "message") return false;
    if (this.loseNext) {
      this.loseNext = false;
      return true;
    }
    const sessionId = this.sessionOf.get(socket) ?? "s1";
    this.received.push(String(frame.text));
    this.stored.get(sessionId)!.push(String(frame.text));
    const clientId = this.keepsClientIds ? { clientMessageId: frame.clientMessageId } : {};
    this.histories.get(sessionId)!.push({ id: `h${++this.stamp}`, role: "user", content: String(frame.text), ...clientId });
    if (!answering) return false;
    const id = `r${this.replies.length + 1}`;
    const text = `${id}: answer to ${frame.text}`;
    this.replies.push(text);
    const idField = this.withIds ? { messageId: id } : {};
    const cut = Math.ceil(text.length / 3);
    for (let i = 0; i < text.length; i += cut) this.queue.push({ type: "message", text: text.slice(i, i + cut), ...idField });
    this.queue.push({ type: "message", text, final: true, ...idField }, { type: "done", ...idField });
    return false;
  }

  /**
   * The history reads held back are answered, one after another, with the
   * histories as they were when asked: those of the connection open now, as
   * the others' answers have nowhere to go.
   */
  answerHeldReads(): void {
    this.holdingReads = false;
    this.queue.push(...this.heldReads.filter((r) => r.socket === this.current).map((r) => r.answer));
    this.heldReads = [];
  }

  /** Plays one event of the connection or the service; a retry waits as long as the longest of the transport's timers. */
  play(event: ServiceEvent): void {
    if (event === "accept") this.accept();
    else if (event === "deliver") {
      this.pump();
      this.deliver();
    } else if (event === "drop") this.drop();
    else if (event === "retry") vi.advanceTimersByTime(30_000);
    else if (event === "focus") window.dispatchEvent(new Event("focus"));
    else if (event === "failRead") this.failingReads += 1;
    else this.loseNext = true;
  }

  /** Delivers all there is, and what the client sends meanwhile, a turn of the page's tasks after each frame. */
  async deliverAll(afterEach: () => void): Promise<void> {
    this.pump();
    while (this.queue.length > 0) {
      this.deliver();
      this.pump();
      await nextTurn();
      afterEach();
    }
  }

  /**
   * Back online for good, with every read answered, the user opens each
   * conversation in turn, twice, so each takes up what it owed before it is
   * checked: past the limits, none is still on its way.
   */
  async openEachConversation(transport: ChatTransport, afterEach: () => void): Promise<void> {
    this.failingReads = 0;
    this.loseNext = false;
    this.answerHeldReads();
    window.dispatchEvent(new Event("focus"));
    this.accept();
    await this.deliverAll(afterEach);
    vi.advanceTimersByTime(30_000);
    for (const sessionId of ["s1", "s2", "s1", "s2"]) {
      void transport.loadSession(sessionId).catch(() => undefined);
      await this.deliverAll(afterEach);
      checkAgain(transport);
      await this.deliverAll(afterEach);
      vi.advanceTimersByTime(30_000);
      await this.deliverAll(afterEach);
      expect(waiting(transport)).toEqual([]);
    }
  }

  accept(): void {
    const socket = this.current;
    if (socket?.readyState !== 0) return;
    socket.open();
    const asked = new URL(socket.url).searchParams.get("sessionId");
    const sessionId = asked && this.histories.has(asked) ? asked : "s1";
    this.sessionOf.set(socket, sessionId);
    // What was still to be sent on an earlier connection never arrives on this one.
    this.queue = [{ type: "session", sessionId }];
  }

  deliver(): void {
    const socket = this.current;
    const frame = this.queue.shift() as { final?: boolean; text?: string } | undefined;
    if (socket?.readyState !== 1 || !frame) return;
    if (frame.final) this.finished.add(frame.text ?? "");
    socket.receive(frame);
  }

  drop(): void {
    const socket = this.current;
    if (!socket || socket.readyState === 3) return;
    // Whatever had not yet been sent or read on this connection is gone with it.
    this.queue = [];
    this.read.set(socket, socket.sent.length);
    socket.closeFromService();
  }

  participantMessage(id: string): void {
    const socket = this.current;
    if (socket?.readyState !== 1) return;
    this.participants.add(id);
    this.histories.get(this.sessionOf.get(socket) ?? "s1")!.push({ id, role: "user", content: `from ${id}` });
    const frame = { type: "user-message", messageId: id, text: `from ${id}`, senderId: "u2", senderName: "Ann" };
    socket.receive(frame, frame);
  }

  /**
   * Another writer stores the words the user typed last in the session
   * unseen by this client: a second window of the same user (told apart only
   * by the id its client gave) or another participant (who names himself).
   */
  sameWordsElsewhere(text: string | undefined, id: string): void {
    const socket = this.current;
    if (text === undefined || socket?.readyState !== 1) return;
    const writer = this.keepsClientIds ? { clientMessageId: `window-${id}` } : { senderId: "u3" };
    this.histories.get(this.sessionOf.get(socket) ?? "s1")!.push({ id, role: "user", content: text, ...writer });
  }
}
