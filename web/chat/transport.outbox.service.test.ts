// Messages not yet confirmed outlive the page, the window and the account's
// sign-in that sent them: the next chat of the same account and agent takes
// them up in their own conversation, and the history settles each once.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { CHAT_OUTBOX_KEY_PREFIX, type OutboxAccount } from "./outbox";
import { resetUnanswered, startChatStandIn, type ChatStandIn } from "./testing/chatStandIn";
import { fakeWindows, type FakeWindow } from "./testing/fakeWindows";
import { letIoSettle, waitUntil } from "./testing/wait";
import { ChatTransport } from "./transport";
import type { ChatTransportSnapshot } from "./types";

const ADA: OutboxAccount = { userId: "user_ada", orgId: "org_acme" };
const ADA_ELSEWHERE: OutboxAccount = { userId: "user_ada", orgId: "org_globex" };

let standIn: ChatStandIn;
let windows: ReturnType<typeof fakeWindows>;
const transports: ChatTransport[] = [];

beforeAll(async () => {
  standIn = await startChatStandIn();
});
afterAll(() => standIn?.stop());
beforeEach(async () => {
  localStorage.clear();
  windows = fakeWindows();
  await resetUnanswered(standIn);
});
afterEach(() => {
  for (const t of transports.splice(0)) t.dispose();
  vi.useRealTimers();
});

async function chatIn(window: FakeWindow) {
  const transport = new ChatTransport({ chatServiceUrl: standIn.url, agentId: "ag_1", clientType: "desktop", getToken: async () => "tok_user" }, window.outbox);
  transports.push(transport);
  transport.open();
  await waitUntil(() => transport.getSnapshot().status === "authenticated", "the session");
  return transport;
}

const marks = (s: ChatTransportSnapshot) => s.messages.filter((m) => m.delivery).map((m) => [m.content, m.delivery]);
const kept = () => Object.keys(localStorage).filter((key) => key.startsWith(CHAT_OUTBOX_KEY_PREFIX));
const waiting = (t: ChatTransport) => t.waitingConversations.map((w) => [w.sessionId, w.count, w.preview]);

async function storedIn(sessionId: string): Promise<string[]> {
  const session = (await standIn.config()).sessions.find((s) => s.sessionId === sessionId);
  return (session?.messages ?? []).filter((m) => m.role === "user").map((m) => String(m.content));
}

const historyReads = async () => (await standIn.received()).filter((r) => r.frame?.method === "sessions.get").length;

/**
 * Sends a message on which the service drops the connection, keeping or
 * losing it, and holds back the history read after it: the message shows as
 * sending, or as not confirmed once the read has had its time.
 */
async function owe(transport: ChatTransport, text: string, fate: "keep" | "lose", shown: "pending" | "unconfirmed"): Promise<string> {
  const sessionId = transport.getSnapshot().sessionId!;
  const readsBefore = await historyReads();
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  await standIn.update({ dropOnMessage: [fate], stallMethods: ["sessions.get"] });
  transport.sendMessage(text);
  await waitUntil(() => transport.getSnapshot().status === "disconnected", "the lost connection");
  vi.advanceTimersByTime(2_000);
  await waitUntil(async () => (await historyReads()) === readsBefore + 1, "the history read");
  await standIn.update({ stallMethods: [] });
  if (shown === "unconfirmed") vi.advanceTimersByTime(30_000);
  expect(marks(transport.getSnapshot())).toEqual([[text, shown]]);
  vi.useRealTimers();
  return sessionId;
}

/** A page ends, as a reload or a closed window ends it: its chat is gone, and so are the locks its window held. */
function endPage(window: FakeWindow, transport: ChatTransport): void {
  transport.dispose();
  window.end();
}

/**
 * A page of Ada's whose message was lost or kept on the way ends while it
 * shows as sending or not confirmed, in the conversation it opened or the one
 * it started with; gives its session.
 */
async function pageEndsOwing(fate: "keep" | "lose", shown: "pending" | "unconfirmed", conversation?: string): Promise<string> {
  const window = windows.open(ADA);
  const transport = await chatIn(window);
  if (conversation) await transport.loadSession(conversation);
  const sessionId = await owe(transport, "one", fate, shown);
  endPage(window, transport);
  return sessionId;
}

/** Opens the conversation and waits for its history to settle what it owed. */
async function settle(transport: ChatTransport, sessionId: string): Promise<void> {
  await transport.loadSession(sessionId);
  await waitUntil(() => marks(transport.getSnapshot()).length === 0, "the messages settled");
  await letIoSettle();
}

describe("a message not confirmed when its page ends", { timeout: 30_000 }, () => {
  it.each([
    { fate: "lose" as const, shown: "unconfirmed" as const, stored: ["one"] },
    { fate: "keep" as const, shown: "unconfirmed" as const, stored: ["one"] },
    { fate: "lose" as const, shown: "pending" as const, stored: ["one"] },
  ])("comes back after a reload, waiting in its own conversation, and is stored there once ($fate on the way, $shown)", async ({ fate, shown, stored }) => {
    const sessionId = await pageEndsOwing(fate, shown);

    const after = await chatIn(windows.open(ADA));
    await waitUntil(() => after.waitingConversations.length === 1, "the conversation waiting");
    expect(waiting(after)).toEqual([[sessionId, 1, "one"]]);
    expect(await after.listSessions("ag_1", "zelm")).toEqual(expect.arrayContaining([expect.objectContaining({ sessionId })]));
    expect(after.getSnapshot().messages).toEqual([]);

    await settle(after, sessionId);
    expect(await storedIn(sessionId)).toEqual(stored);
    expect(after.getSnapshot().messages.filter((m) => m.role === "user").map((m) => m.content)).toEqual(["one"]);
    expect(after.waitingConversations).toEqual([]);
  });

  it("a message the service kept is no longer kept once its history shows it", async () => {
    const sessionId = await pageEndsOwing("keep", "pending");
    expect(kept()).toHaveLength(1);

    const after = await chatIn(windows.open(ADA));
    await waitUntil(() => after.waitingConversations.length === 1, "the conversation waiting");
    await settle(after, sessionId);
    expect(kept()).toEqual([]);
  });
});

describe("a message of a new conversation when its page ends", { timeout: 30_000 }, () => {
  it("one typed after the service named the session comes back there, though the user left it before anything was stored", async () => {
    const first = windows.open(ADA);
    const before = await chatIn(first);
    before.newSession();
    await waitUntil(() => before.getSnapshot().sessionId !== null, "the new session");
    const sessionId = await owe(before, "one", "lose", "pending");
    await before.loadSession("ses_other");
    endPage(first, before);

    const after = await chatIn(windows.open(ADA));
    await waitUntil(() => after.waitingConversations.length === 1, "the conversation waiting");
    expect((await after.listSessions("ag_1", "zelm")).map((s) => [s.sessionId, s.preview])[0]).toEqual([sessionId, "one"]);
    await settle(after, sessionId);
    expect(await storedIn(sessionId)).toEqual(["one"]);
  });

  it("one typed before the service named any session comes back as not sent, and Send again sends it", async () => {
    const first = windows.open(ADA);
    const before = await chatIn(first);
    await standIn.update({ withholdNewSession: true });
    before.newSession();
    before.sendMessage("one");
    expect(marks(before.getSnapshot())).toEqual([["one", "pending"]]);
    endPage(first, before);
    await standIn.update({ withholdNewSession: false });

    const after = await chatIn(windows.open(ADA));
    await waitUntil(() => marks(after.getSnapshot()).length === 1, "the message back");
    expect(marks(after.getSnapshot())).toEqual([["one", "failed"]]);
    after.resendMessage(after.getSnapshot().messages[0].id);
    await waitUntil(async () => (await storedIn(after.getSnapshot().sessionId!)).length === 1, "the message sent");
    await letIoSettle();
    expect(marks(after.getSnapshot())).toEqual([]);
  });
});

describe("the account a message was sent in", { timeout: 30_000 }, () => {
  it("takes it up again after the organisation is switched and back, or after a sign-out and in, and no other does", async () => {
    const window = windows.open(ADA);
    const before = await chatIn(window);
    const sessionId = await owe(before, "one", "lose", "pending");

    // Another organisation's chats in the same window: they leave it be.
    before.dispose();
    window.outbox.setAccount(ADA_ELSEWHERE);
    const elsewhere = await chatIn(window);
    await letIoSettle();
    expect(elsewhere.waitingConversations).toEqual([]);
    elsewhere.dispose();
    window.outbox.setAccount(null);
    window.outbox.setAccount({ userId: "user_bob", orgId: "org_acme" });
    const someoneElse = await chatIn(window);
    await letIoSettle();
    expect(someoneElse.waitingConversations).toEqual([]);
    someoneElse.dispose();

    window.outbox.setAccount(ADA);
    const back = await chatIn(window);
    await waitUntil(() => back.waitingConversations.length === 1, "the conversation waiting");
    await settle(back, sessionId);
    expect(await storedIn(sessionId)).toEqual(["one"]);
  });
});

describe("windows of the same account", { timeout: 30_000 }, () => {
  it("a message of a window that closes comes back in the one still open, which settles it once", async () => {
    const main = await chatIn(windows.open(ADA));
    const popoutWindow = windows.open(ADA);
    const popout = await chatIn(popoutWindow);
    const sessionId = await owe(popout, "one", "lose", "pending");
    await letIoSettle();
    expect(main.waitingConversations).toEqual([]);

    endPage(popoutWindow, popout);
    await waitUntil(() => main.waitingConversations.length === 1, "the conversation waiting in the main window");
    await settle(main, sessionId);
    expect(await storedIn(sessionId)).toEqual(["one"]);
  });

  it("two windows that start at once take up each message in one of them only: it is sent again once", async () => {
    const sessionId = await pageEndsOwing("lose", "unconfirmed");

    const [a, b] = await Promise.all([chatIn(windows.open(ADA)), chatIn(windows.open(ADA))]);
    await waitUntil(() => a.waitingConversations.length + b.waitingConversations.length > 0, "the conversation waiting");
    await letIoSettle();
    expect(a.waitingConversations.length + b.waitingConversations.length).toBe(1);

    await Promise.all([a.loadSession(sessionId), b.loadSession(sessionId)]);
    await waitUntil(async () => (await storedIn(sessionId)).length > 0, "the message stored");
    await letIoSettle(100);
    expect(await storedIn(sessionId)).toEqual(["one"]);
  });
});

describe("a message taken up after its page ended, whether or not the history keeps the client's ids", { timeout: 30_000 }, () => {
  const GAMMA = "ses_gamma";
  const histories = [
    { history: "every user message carries the client's id", keepClientIds: true, earlier: { clientMessageId: "c_earlier" } },
    { history: "an earlier user message carries none, and the service keeps none", keepClientIds: false, earlier: {} },
  ];
  const fates = ["keep", "lose"] as const;

  /** Opens the conversation in a new page once the message is back, and waits until the message has settled there. */
  async function takenUpInNewPage(window: FakeWindow): Promise<ChatTransport> {
    const after = await chatIn(window);
    await waitUntil(() => after.waitingConversations.length === 1, "the conversation waiting");
    await settle(after, GAMMA);
    return after;
  }

  /** A chat in the window that opens Gamma and owes it a message, lost or kept on the way. */
  async function owingInGamma(window: FakeWindow, fate: (typeof fates)[number]): Promise<ChatTransport> {
    const transport = await chatIn(window);
    await transport.loadSession(GAMMA);
    await owe(transport, "one", fate, "pending");
    return transport;
  }

  const settledIn = async (pages: ChatTransport[]) => {
    const shown = () => pages.some((p) => p.getSnapshot().messages.some((m) => m.content === "one"));
    await waitUntil(async () => shown() && pages.every((p) => marks(p.getSnapshot()).length === 0), "the message settled");
    await letIoSettle(100);
  };

  const ends = [
    {
      end: "its page is reloaded",
      run: async (fate: (typeof fates)[number]) => {
        await pageEndsOwing(fate, "pending", GAMMA);
        return [await takenUpInNewPage(windows.open(ADA))];
      },
    },
    {
      end: "its window closes while another shows the conversation",
      run: async (fate: (typeof fates)[number]) => {
        const window = windows.open(ADA);
        const before = await owingInGamma(window, fate);
        const other = await chatIn(windows.open(ADA));
        await other.loadSession(GAMMA);
        endPage(window, before);
        await settledIn([other]);
        return [other];
      },
    },
    {
      end: "the main window and the popout are reloaded together while the main window's message is on its way",
      run: async (fate: (typeof fates)[number]) => {
        const [mainWindow, popoutWindow] = [windows.open(ADA), windows.open(ADA)];
        const [main, popout] = await Promise.all([chatIn(mainWindow), chatIn(popoutWindow)]);
        await Promise.all([main.loadSession(GAMMA), popout.loadSession(GAMMA)]);
        await owe(main, "one", fate, "pending");
        endPage(mainWindow, main);
        endPage(popoutWindow, popout);
        const pages = await Promise.all([chatIn(windows.open(ADA)), chatIn(windows.open(ADA))]);
        await Promise.all(pages.map((page) => page.loadSession(GAMMA)));
        await settledIn(pages);
        return pages;
      },
    },
    {
      end: "the organisation is switched and back",
      run: async (fate: (typeof fates)[number]) => {
        const window = windows.open(ADA);
        const before = await owingInGamma(window, fate);
        before.dispose();
        window.outbox.setAccount(ADA_ELSEWHERE);
        (await chatIn(window)).dispose();
        window.outbox.setAccount(ADA);
        return [await takenUpInNewPage(window)];
      },
    },
  ];

  /** A past talk, Gamma, whose history holds one earlier message of the user's. */
  async function withGamma({ keepClientIds, earlier }: (typeof histories)[number]): Promise<void> {
    const { sessions } = await standIn.config();
    const gamma = { sessionId: GAMMA, agentId: "ag_1", title: "Gamma", messages: [{ id: "g1", role: "user", content: "earlier", timestamp: 2, ...earlier }] };
    await standIn.update({ keepClientIds, sessions: [...sessions, gamma] });
  }

  /** A page ends owing Gamma a message, Gamma is gone from the service, and a new page tries to open it. */
  async function openedAfterGammaIsGone(fate: (typeof fates)[number]): Promise<ChatTransport> {
    await pageEndsOwing(fate, "pending", GAMMA);
    await standIn.update({ sessions: (await standIn.config()).sessions.filter((s) => s.sessionId !== GAMMA) });
    const after = await chatIn(windows.open(ADA));
    await waitUntil(() => after.waitingConversations.length === 1, "the conversation waiting");
    await expect(after.loadSession(GAMMA)).rejects.toThrow();
    return after;
  }

  describe.each(histories)("$history", (history) => {
    beforeEach(() => withGamma(history));

    it.each(ends.flatMap((end) => fates.map((fate) => ({ ...end, fate }))))(
      "$end, the message $fate on the way: it is stored in its conversation once, and shown there once",
      async ({ run, fate }) => {
        const pages = await run(fate);
        expect(await storedIn(GAMMA)).toEqual(["earlier", "one"]);
        // One sent again stays kept until it is answered, or a later page finds it stored.
        if (fate === "keep") expect(kept()).toEqual([]);
        for (const page of pages) {
          expect(marks(page.getSnapshot())).toEqual([]);
          expect(page.getSnapshot().messages.filter((m) => m.content === "one").length).toBeLessThanOrEqual(1);
        }
        expect(pages.some((page) => page.getSnapshot().messages.some((m) => m.content === "one"))).toBe(true);
      },
    );

    it.each(fates)("a new conversation's first message %s on the way, its page reloaded: it is stored there once", async (fate) => {
      const window = windows.open(ADA);
      const before = await chatIn(window);
      before.newSession();
      await waitUntil(() => before.getSnapshot().sessionId !== null, "the new session");
      const sessionId = await owe(before, "one", fate, "pending");
      endPage(window, before);

      const after = await chatIn(windows.open(ADA));
      await waitUntil(() => after.waitingConversations.length === 1, "the conversation waiting");
      await settle(after, sessionId);
      expect(await storedIn(sessionId)).toEqual(["one"]);
      expect(after.getSnapshot().messages.map((m) => [m.content, m.delivery])).toEqual([["one", undefined]]);
    });

    it.each(fates)("the conversation is gone from the service, the message %s on the way: it comes back not sent where the user is, and Send again stores it there once", async (fate) => {
      const after = await openedAfterGammaIsGone(fate);
      expect(marks(after.getSnapshot())).toEqual([["one", "failed"]]);
      expect(after.waitingConversations).toEqual([]);

      after.resendMessage(after.getSnapshot().messages.find((m) => m.content === "one")!.id);
      const here = after.getSnapshot().sessionId!;
      await waitUntil(async () => (await storedIn(here)).length === 1, "the message sent");
      await letIoSettle();
      expect(await storedIn(here)).toEqual(["one"]);
      expect(marks(after.getSnapshot())).toEqual([]);
    });
  });

  it("a message handed back from a conversation gone from the service can be dropped: it is kept no more", async () => {
    await withGamma(histories[1]);
    const after = await openedAfterGammaIsGone("lose");
    after.discardMessage(after.getSnapshot().messages.find((m) => m.content === "one")!.id);
    expect(after.getSnapshot().messages).toEqual([]);
    expect(kept()).toEqual([]);
  });
});
