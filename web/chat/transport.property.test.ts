// Random interleavings of typing, streamed replies, dropped connections,
// failing history reads and reconnects against an in-memory chat service:
// whatever happens, no message is shown twice, none the user typed or the
// service finished goes missing, not even when a drop loses what the client
// had just sent, and none the service stored is shown as not sent.
import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { FakeWebSocket, installFakeWebSocket } from "./testing/fakeWebSocket";
import { ChatTransport } from "./transport";

/**
 * Answers every user message with a reply streamed in parts, delivered one
 * frame at a time, and keeps the history of its two sessions, s1 and s2. It
 * reads what the client sent only when it is about to send something itself,
 * so a drop loses what came in on that connection since.
 */
class FakeChatService {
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
  private read = new Map<FakeWebSocket, number>();

  constructor(
    private readonly sockets: FakeWebSocket[],
    private readonly withIds: boolean,
  ) {}

  get current(): FakeWebSocket | undefined {
    return this.sockets.at(-1);
  }

  /** Takes in what the client sent since the last look. */
  pump(): void {
    for (const socket of this.sockets) {
      let next = this.read.get(socket) ?? 0;
      while (next < socket.sent.length) this.receive(socket, socket.sent[next++]);
      this.read.set(socket, next);
    }
  }

  private receive(socket: FakeWebSocket, frame: Record<string, unknown>): void {
    if (frame.type === "req" && frame.method === "sessions.get") {
      const sessionId = String((frame.params as { sessionId?: string }).sessionId);
      const history = this.histories.get(sessionId);
      if (this.failingReads > 0) {
        this.failingReads -= 1;
        this.queue.push({ type: "res", id: frame.id, ok: false, error: "Unavailable" });
      } else this.queue.push({ type: "res", id: frame.id, ok: true, data: history ? { sessionId, messages: [...history] } : null });
    }
    if (frame.type === "control" && frame.action === "resume-session" && this.histories.has(String(frame.sessionId))) {
      this.sessionOf.set(socket, String(frame.sessionId));
    }
    if (frame.type !== "message") return;
    const sessionId = this.sessionOf.get(socket) ?? "s1";
    this.received.push(String(frame.text));
    this.stored.get(sessionId)!.push(String(frame.text));
    this.histories.get(sessionId)!.push({ id: `h${++this.stamp}`, role: "user", content: String(frame.text) });
    const id = `r${this.replies.length + 1}`;
    const text = `${id}: answer to ${frame.text}`;
    this.replies.push(text);
    const idField = this.withIds ? { messageId: id } : {};
    const cut = Math.ceil(text.length / 3);
    for (let i = 0; i < text.length; i += cut) this.queue.push({ type: "message", text: text.slice(i, i + cut), ...idField });
    this.queue.push({ type: "message", text, final: true, ...idField }, { type: "done", ...idField });
  }

  accept(): void {
    const socket = this.current;
    if (socket?.readyState !== 0) return;
    socket.open();
    const asked = new URL(socket.url).searchParams.get("sessionId");
    const sessionId = asked && this.histories.has(asked) ? asked : "s1";
    this.sessionOf.set(socket, sessionId);
    this.queue.unshift({ type: "session", sessionId });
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
}

type Action = "type" | "accept" | "deliver" | "drop" | "retry" | "focus" | "participant" | "failRead";

const action = fc.constantFrom<Action>("type", "accept", "deliver", "deliver", "deliver", "drop", "retry", "focus", "participant", "failRead");

type ConversationAction = Exclude<Action, "participant"> | "switch";

const conversationAction = fc.constantFrom<ConversationAction>(
  "type",
  "type",
  "accept",
  "deliver",
  "deliver",
  "deliver",
  "drop",
  "retry",
  "focus",
  "failRead",
  "switch",
);

/** Lets the continuations of promises settled by the last frame run. */
const nextTurn = () => new Promise<void>((resolve) => setImmediate(resolve));

describe("ChatTransport under drops and reconnects", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("shows every message once and sends every typed message once, in order, unless it shows as not sent", () => {
    fc.assert(
      fc.property(fc.array(action, { maxLength: 60 }), fc.boolean(), (actions, withIds) => {
        const service = new FakeChatService(installFakeWebSocket().sockets, withIds);
        const transport = new ChatTransport({ chatServiceUrl: "http://chat.test", agentId: "a", apiKey: "key" });
        const typed: string[] = [];
        transport.open();

        for (const [i, step] of actions.entries()) {
          if (step === "type") {
            typed.push(`t${i}`);
            transport.sendMessage(`t${i}`);
          } else if (step === "accept") service.accept();
          else if (step === "deliver") {
            service.pump();
            service.deliver();
          }
          else if (step === "drop") service.drop();
          else if (step === "retry") vi.advanceTimersByTime(30_000);
          else if (step === "focus") window.dispatchEvent(new Event("focus"));
          else if (step === "failRead") service.failingReads += 1;
          else service.participantMessage(`p${i}`);
        }

        // Let the connection come back, the history be read again after any
        // failed read, and the service finish everything it still owes.
        for (let round = 0; round < 10; round++) {
          window.dispatchEvent(new Event("focus"));
          service.accept();
          service.pump();
          while (service.queue.length > 0) {
            service.deliver();
            service.pump();
          }
          if (!transport.getSnapshot().messages.some((m) => m.delivery === "pending")) break;
          vi.advanceTimersByTime(30_000);
          service.pump();
        }

        const { messages } = transport.getSnapshot();
        transport.dispose();

        expect(new Set(messages.map((m) => m.id)).size).toBe(messages.length);
        const own = messages.filter((m) => m.role === "user" && !m.senderId).map((m) => m.content);
        expect(own).toEqual(typed);
        expect(messages.filter((m) => m.delivery === "pending")).toEqual([]);
        // Not sent means the service never stored it: one that is must not be offered to send again.
        const notSent = new Set(messages.filter((m) => m.delivery === "failed").map((m) => m.content));
        expect(service.received.filter((t) => notSent.has(t))).toEqual([]);
        expect(service.received.filter((t) => !notSent.has(t))).toEqual(typed.filter((t) => !notSent.has(t)));
        const others = messages.filter((m) => m.senderId).map((m) => m.id);
        expect(others.sort()).toEqual([...service.participants].sort());

        const assistant = messages.filter((m) => m.role === "assistant").map((m) => m.content);
        for (const text of service.finished) expect(assistant.filter((c) => c === text)).toHaveLength(1);
        for (const content of assistant) {
          expect(service.replies.some((reply) => reply.startsWith(content)), content).toBe(true);
        }
        expect(messages.filter((m) => m.streaming)).toEqual([]);
      }),
      { numRuns: 300 },
    );
  });

  it("keeps every typed message with the conversation it was typed in and stores it there once, whatever the user opens meanwhile", async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(conversationAction, { maxLength: 60 }), async (actions) => {
        const service = new FakeChatService(installFakeWebSocket().sockets, true);
        const transport = new ChatTransport({ chatServiceUrl: "http://chat.test", agentId: "a", apiKey: "key" });
        const typedIn = new Map<string, string[]>([
          ["s1", []],
          ["s2", []],
        ]);
        // Until the first session is named, what is typed goes into the one the service opens: s1.
        const current = () => transport.getSnapshot().sessionId ?? "s1";
        /** The messages shown as not sent, and the conversations they were shown in. */
        const notSent = new Map<string, Set<string>>();
        const seeNotSent = () => {
          for (const m of transport.getSnapshot().messages) {
            if (m.delivery === "failed") notSent.set(m.content, (notSent.get(m.content) ?? new Set()).add(current()));
          }
        };
        const open = (sessionId: string) => void transport.loadSession(sessionId).catch(() => undefined);
        const finish = async () => {
          service.pump();
          while (service.queue.length > 0) {
            service.deliver();
            service.pump();
            await nextTurn();
            seeNotSent();
          }
        };
        transport.open();

        for (const [i, step] of actions.entries()) {
          if (step === "type") {
            typedIn.get(current())!.push(`t${i}`);
            transport.sendMessage(`t${i}`);
          } else if (step === "accept") service.accept();
          else if (step === "deliver") {
            service.pump();
            service.deliver();
          } else if (step === "drop") service.drop();
          else if (step === "retry") vi.advanceTimersByTime(30_000);
          else if (step === "focus") window.dispatchEvent(new Event("focus"));
          else if (step === "failRead") service.failingReads += 1;
          else open(current() === "s1" ? "s2" : "s1");
          await nextTurn();
          seeNotSent();
        }

        // Back online for good, the user opens each conversation in turn,
        // twice, so each takes up what it owed before it is checked.
        service.failingReads = 0;
        window.dispatchEvent(new Event("focus"));
        service.accept();
        await finish();
        vi.advanceTimersByTime(30_000);
        for (const sessionId of ["s1", "s2", "s1", "s2"]) {
          open(sessionId);
          await finish();
          vi.advanceTimersByTime(30_000);
          await finish();
          expect(transport.getSnapshot().messages.filter((m) => m.delivery === "pending")).toEqual([]);
        }
        transport.dispose();

        expect(service.received.filter((t) => notSent.has(t))).toEqual([]);
        for (const [sessionId, typed] of typedIn) {
          expect(service.stored.get(sessionId)).toEqual(typed.filter((t) => !notSent.has(t)));
          for (const t of typed.filter((t) => notSent.has(t))) expect([...notSent.get(t)!]).toEqual([sessionId]);
        }
      }),
      { numRuns: 200 },
    );
  });
});
