// Random interleavings of typing, streamed replies, dropped connections,
// messages lost on the way, failing history reads, other writers and
// reconnects against an in-memory chat service: whatever happens, no message
// is shown twice, none the user typed or the service finished goes missing,
// not even when a drop loses what the client had just sent, none is stored
// twice or taken for another writer's same words, none the service stored is
// shown as not sent, and none waits on a live connection past its limit.
import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { checkAgain, FakeChatService, isServiceEvent, nextTurn, SERVICE_EVENTS, waiting, type ServiceEvent } from "./testing/fakeChatService";
import { installFakeWebSocket } from "./testing/fakeWebSocket";
import { ChatTransport } from "./transport";

type Action = ServiceEvent | "type" | "participant" | "elsewhere" | "check";

/** What the connection, the service and the user's buttons do, in the proportions the runs draw them. */
const EVENTS = [...SERVICE_EVENTS, "elsewhere", "check"] as const;

const action = fc.constantFrom<Action>("type", "participant", ...EVENTS);

type ConversationAction = Exclude<Action, "participant"> | "switch";

const conversationAction = fc.constantFrom<ConversationAction>("type", "type", "switch", ...EVENTS);

/** Each text once, in any order: a message lost on the way goes again after later ones. */
const once = (texts: string[]) => [...texts].sort();

describe("ChatTransport under drops and reconnects", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("shows every message once, stores every typed message once unless it shows as not sent, and leaves none waiting past its limit", () => {
    fc.assert(
      fc.property(fc.array(action, { maxLength: 60 }), fc.boolean(), fc.boolean(), (actions, withIds, keepsClientIds) => {
        const service = new FakeChatService(installFakeWebSocket().sockets, withIds, keepsClientIds);
        const transport = new ChatTransport({ chatServiceUrl: "http://chat.test", agentId: "a", apiKey: "key" });
        const typed: string[] = [];
        const settleAll = () => {
          service.pump();
          while (service.queue.length > 0) {
            service.deliver();
            service.pump();
          }
        };
        transport.open();

        for (const [i, step] of actions.entries()) {
          if (step === "type") {
            typed.push(`t${i}`);
            transport.sendMessage(`t${i}`);
          } else if (isServiceEvent(step)) service.play(step);
          else if (step === "elsewhere") service.sameWordsElsewhere(typed.at(-1), `w${i}`);
          else if (step === "check") checkAgain(transport);
          else service.participantMessage(`p${i}`);
        }

        // Connected, with a service that never answers a history read: past
        // the limits, nothing still says it is on its way.
        service.loseNext = false;
        service.failingReads = Number.POSITIVE_INFINITY;
        window.dispatchEvent(new Event("focus"));
        service.accept();
        for (let waited = 0; waited <= 35_000; waited += 5_000) {
          settleAll();
          vi.advanceTimersByTime(5_000);
        }
        settleAll();
        expect(transport.getSnapshot().status).toBe("authenticated");
        expect(transport.getSnapshot().messages.filter((m) => m.delivery === "pending")).toEqual([]);

        // The history can be read again: Check again settles what was not confirmed.
        service.failingReads = 0;
        for (let round = 0; round < 10 && waiting(transport).length > 0; round++) {
          window.dispatchEvent(new Event("focus"));
          service.accept();
          settleAll();
          checkAgain(transport);
          settleAll();
          vi.advanceTimersByTime(5_000);
        }
        settleAll();

        const { messages } = transport.getSnapshot();
        transport.dispose();

        expect(new Set(messages.map((m) => m.id)).size).toBe(messages.length);
        const own = messages.filter((m) => m.role === "user" && !m.senderId).map((m) => m.content);
        expect(own).toEqual(typed);
        expect(messages.filter((m) => m.delivery === "pending" || m.delivery === "unconfirmed")).toEqual([]);
        // Not sent means the service never stored it: one that is must not be offered to send again.
        const notSent = new Set(messages.filter((m) => m.delivery === "failed").map((m) => m.content));
        expect(service.received.filter((t) => notSent.has(t))).toEqual([]);
        // Stored once each, and by this client: another writer's same words never stood in for a lost one.
        expect(once(service.received)).toEqual(once(typed.filter((t) => !notSent.has(t))));
        const others = messages.filter((m) => m.senderId).map((m) => m.id);
        expect(others.sort()).toEqual([...service.participants].sort());

        const assistant = messages.filter((m) => m.role === "assistant").map((m) => m.content);
        for (const text of service.finished) expect(assistant.filter((c) => c === text)).toHaveLength(1);
        for (const content of assistant) {
          expect(service.replies.some((reply) => reply.startsWith(content)), content).toBe(true);
        }
        expect(messages.filter((m) => m.streaming)).toEqual([]);
      }),
      { numRuns: 500 },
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
        transport.open();

        for (const [i, step] of actions.entries()) {
          if (step === "type") {
            typedIn.get(current())!.push(`t${i}`);
            transport.sendMessage(`t${i}`);
          } else if (isServiceEvent(step)) service.play(step);
          else if (step === "elsewhere") service.sameWordsElsewhere(typedIn.get(current())!.at(-1), `w${i}`);
          else if (step === "check") checkAgain(transport);
          else open(current() === "s1" ? "s2" : "s1");
          await nextTurn();
          seeNotSent();
        }

        await service.openEachConversation(transport, seeNotSent);
        transport.dispose();

        expect(service.received.filter((t) => notSent.has(t))).toEqual([]);
        for (const [sessionId, typed] of typedIn) {
          expect(once(service.stored.get(sessionId)!)).toEqual(once(typed.filter((t) => !notSent.has(t))));
          for (const t of typed.filter((t) => notSent.has(t))) expect([...notSent.get(t)!]).toEqual([sessionId]);
        }
      }),
      { numRuns: 200 },
    );
  });
});
