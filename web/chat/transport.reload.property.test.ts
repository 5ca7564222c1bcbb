// Random interleavings of typing, switching conversations, dropped
// connections, lost messages, failing history reads, reads held back and
// then answered together, and reloads of the page, against an in-memory chat
// service that keeps the client's ids or none: each message the user types
// is stored once, in the conversation that was on screen when it was typed,
// unless it is handed back to the user.
import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { checkAgain, FakeChatService, isServiceEvent, SERVICE_EVENTS, nextTurn, type ServiceEvent } from "./testing/fakeChatService";
import { installFakeWebSocket } from "./testing/fakeWebSocket";
import { fakeWindows, type FakeWindow } from "./testing/fakeWindows";
import { ChatTransport } from "./transport";

type Step = ServiceEvent | "type" | "check" | "switch" | "holdReads" | "answerHeldReads" | "reload";

const step = fc.constantFrom<Step>("type", "type", "switch", "check", "holdReads", "answerHeldReads", "reload", ...SERVICE_EVENTS);

/** One page of the app showing the agent's chat, and the conversation the user sees in it. */
interface Page {
  window: FakeWindow;
  transport: ChatTransport;
  /** The history the page shows last came with this epoch. */
  epoch: number;
  /** Until the user opens one, the new conversation, which the service names s1. */
  onScreen: string;
}

const once = (texts: string[]) => [...texts].sort();

describe("ChatTransport under drops, held history reads and reloads", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    localStorage.clear();
  });

  it("stores every typed message once, in the conversation on screen when it was typed, unless it is handed back", async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 60 }), fc.boolean(), async (steps, keepsClientIds) => {
        localStorage.clear();
        const windows = fakeWindows();
        const service = new FakeChatService(installFakeWebSocket().sockets, true, keepsClientIds);
        const typedIn = new Map<string, string[]>([
          ["s1", []],
          ["s2", []],
        ]);
        /** The messages handed back to the user: shown as not sent, or as not told about. */
        const notSent = new Set<string>();
        const untold = new Set<string>();

        const openPage = (): Page => {
          const window = windows.open({ userId: "user_ada", orgId: null });
          const transport = new ChatTransport({ chatServiceUrl: "http://chat.test", agentId: "a", apiKey: "key" }, window.outbox);
          transport.open();
          return { window, transport, epoch: transport.getSnapshot().historyEpoch, onScreen: "s1" };
        };
        let page = openPage();
        const look = () => {
          const snapshot = page.transport.getSnapshot();
          if (snapshot.historyEpoch !== page.epoch) {
            page.epoch = snapshot.historyEpoch;
            page.onScreen = snapshot.sessionId ?? "s1";
          }
          for (const m of snapshot.messages) {
            if (m.delivery === "failed") notSent.add(m.content);
            if (m.delivery === "unknown") untold.add(m.content);
          }
        };

        for (const [i, action] of steps.entries()) {
          if (action === "type") {
            typedIn.get(page.onScreen)!.push(`t${i}`);
            page.transport.sendMessage(`t${i}`);
          } else if (isServiceEvent(action)) service.play(action);
          else if (action === "check") checkAgain(page.transport);
          else if (action === "holdReads") service.holdingReads = true;
          else if (action === "answerHeldReads") service.answerHeldReads();
          else if (action === "switch") void page.transport.loadSession(page.onScreen === "s1" ? "s2" : "s1").catch(() => undefined);
          else {
            // What went out on the page's connection reaches the service before the page ends.
            service.pump();
            page.transport.dispose();
            page.window.end();
            page = openPage();
          }
          await nextTurn();
          look();
        }

        await service.openEachConversation(page.transport, look);
        page.transport.dispose();

        // Not sent means the service never had it.
        expect(service.received.filter((t) => notSent.has(t))).toEqual([]);
        for (const [sessionId, typed] of typedIn) {
          const stored = service.stored.get(sessionId)!;
          const handedBack = (t: string) => notSent.has(t) || untold.has(t);
          expect(once(stored.filter((t) => !untold.has(t)))).toEqual(once(typed.filter((t) => !handedBack(t))));
          // One the history could not tell about went out once at the most, where it was typed.
          const elsewhere = new Set(typed);
          expect(stored.filter((t) => untold.has(t) && !elsewhere.has(t))).toEqual([]);
          for (const t of typed.filter((t) => untold.has(t))) expect(stored.filter((s) => s === t).length).toBeLessThanOrEqual(1);
        }
      }),
      {
        numRuns: 300,
        // A message a reload left owing the session the service then names for the new page.
        examples: [[["accept", "type", "deliver", "drop", "reload", "type", "retry"], false]],
      },
    );
  });
});
