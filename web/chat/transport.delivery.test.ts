// What the transport tells about a cut reply, a queued or a possibly lost
// message (one an ended page left, too) and the cause of a drop, with the
// service played by hand on an in-memory socket.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { ChatOutbox } from "./outbox";
import { installFakeWebSocket, type FakeWebSocket } from "./testing/fakeWebSocket";
import { fakeWindows, type FakeWindow } from "./testing/fakeWindows";
import { waitUntil } from "./testing/wait";
import { ChatTransport } from "./transport";

let fake: ReturnType<typeof installFakeWebSocket>;
const transports: ChatTransport[] = [];

beforeEach(() => {
  fake = installFakeWebSocket();
});
afterEach(() => {
  for (const t of transports.splice(0)) t.dispose();
  localStorage.clear();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

async function connectedTransport(): Promise<{ transport: ChatTransport; socket: FakeWebSocket }> {
  const transport = new ChatTransport({ chatServiceUrl: "http://chat.test", agentId: "a", getToken: async () => "t" });
  transports.push(transport);
  transport.open();
  await vi.waitFor(() => expect(fake.sockets).toHaveLength(1));
  const socket = fake.latest();
  socket.accept("ses_1");
  return { transport, socket };
}

const delivery = (transport: ChatTransport) => transport.getSnapshot().messages.map((m) => [m.content, m.delivery]);

describe("a reply cut off", () => {
  it.each([
    ["by a lost connection", (_t: ChatTransport, s: FakeWebSocket) => s.closeFromService(1006)],
    ["by a refused login", (_t: ChatTransport, s: FakeWebSocket) => s.closeFromService(4001)],
    ["by a new session", (t: ChatTransport) => t.newSession()],
  ])("%s ends the agent's working state and the streaming message", async (_name, cut) => {
    const { transport, socket } = await connectedTransport();
    socket.receive(
      { type: "status", state: "thinking" },
      { type: "agent-tool", toolCallId: "c1", name: "search", status: "running", ts: 1 },
      { type: "tool-activity", status: "running", name: "search" },
      { type: "message", messageId: "r1", text: "Half a rep" },
    );
    cut(transport, socket);
    const snapshot = transport.getSnapshot();
    expect(snapshot.agentState).toBe("idle");
    expect(snapshot.toolActivity).toBeNull();
    expect(snapshot.messages.some((m) => m.streaming)).toBe(false);
  });
});

describe("the cause a drop shows", () => {
  it("a service error on the old socket is not blamed for a later drop; a socket error is", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { transport, socket } = await connectedTransport();
    socket.receive({ type: "error", error: "Model overloaded" });
    expect(transport.getSnapshot()).toMatchObject({ status: "authenticated", error: "Model overloaded" });

    socket.closeFromService(1006);
    expect(transport.getSnapshot()).toMatchObject({ status: "disconnected", error: null });

    await vi.advanceTimersByTimeAsync(2_000);
    const second = fake.latest();
    expect(second).not.toBe(socket);
    second.onerror?.();
    second.closeFromService(1006);
    expect(transport.getSnapshot()).toMatchObject({ status: "disconnected", error: "WebSocket connection error" });
  });
});

describe("messages sent while the socket is down", () => {
  it("show as pending and lose the mark once they go out with the next session", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { transport, socket } = await connectedTransport();
    socket.closeFromService(1006);
    transport.sendMessage("first");
    transport.sendMessage("second");
    expect(delivery(transport)).toEqual([
      ["first", "pending"],
      ["second", "pending"],
    ]);

    await vi.advanceTimersByTimeAsync(2_000);
    fake.latest().accept("ses_1");
    expect(delivery(transport)).toEqual([
      ["first", undefined],
      ["second", undefined],
    ]);
    expect(fake.latest().sent.map((f) => f.text)).toEqual(["first", "second"]);
  });

  it.each([
    ["the connection ends for good (4001)", async (_t: ChatTransport, s: FakeWebSocket) => s.closeFromService(4001)],
    ["the service closes normally", async (_t: ChatTransport, s: FakeWebSocket) => s.closeFromService(1000)],
  ])("turn into not sent when %s, and can be sent again", async (_name, end) => {
    const { transport, socket } = await connectedTransport();
    // Queued behind a socket that has not noticed yet that it is gone.
    socket.readyState = 3;
    transport.sendMessage("lost words");
    expect(delivery(transport)).toEqual([["lost words", "pending"]]);

    await end(transport, socket);
    expect(delivery(transport)).toEqual([["lost words", "failed"]]);

    transport.close();
    transport.open();
    await vi.waitFor(() => expect(fake.sockets.length).toBeGreaterThan(1));
    const next = fake.latest();
    next.accept("ses_2");
    const failedId = transport.getSnapshot().messages[0].id;
    transport.resendMessage(failedId);
    expect(delivery(transport)).toEqual([["lost words", undefined]]);
    expect(next.sent.filter((f) => f.type === "message").map((f) => f.text)).toEqual(["lost words"]);
  });

  it("keeps a message queued while a past session is loaded with its own session, and sends it there once that one is loaded again", async () => {
    const { transport, socket } = await connectedTransport();
    const load = transport.loadSession("ses_old");
    socket.answerLastRequest({
      sessionId: "ses_old",
      messages: [{ id: "m1", role: "assistant", content: "Earlier reply", timestamp: 1 }],
    });
    socket.readyState = 3;
    transport.sendMessage("typed meanwhile");
    await load;
    expect(delivery(transport)).toEqual([["Earlier reply", undefined]]);

    socket.readyState = 1;
    const back = transport.loadSession("ses_1");
    socket.answerLastRequest({ sessionId: "ses_1", messages: [] });
    await back;
    expect(delivery(transport)).toEqual([["typed meanwhile", undefined]]);
    expect(socket.sent.filter((f) => f.type !== "req")).toEqual([
      { type: "control", action: "resume-session", sessionId: "ses_1" },
      { type: "message", text: "typed meanwhile", clientMessageId: expect.any(String) },
    ]);
  });
});

describe("a message that cannot be kept on this device", () => {
  it("says so while it is marked, as long as local storage has no room for it", async () => {
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    const outbox = new ChatOutbox();
    outbox.setAccount({ userId: "user_ada", orgId: null });
    const transport = new ChatTransport({ chatServiceUrl: "http://chat.test", agentId: "a", getToken: async () => "t" }, outbox);
    transports.push(transport);
    transport.open();
    await vi.waitFor(() => expect(fake.sockets).toHaveLength(1));
    const socket = fake.latest();
    socket.accept("ses_1");
    const notKept = () => transport.getSnapshot().messages.map((m) => [m.content, m.delivery, m.notKept]);

    transport.sendMessage("on its way");
    expect(notKept()).toEqual([["on its way", undefined, undefined]]);
    socket.closeFromService(1006);
    expect(notKept()).toEqual([["on its way", "pending", true]]);

    setItem.mockRestore();
    transport.sendMessage("typed offline");
    expect(notKept()).toEqual([
      ["on its way", "pending", undefined],
      ["typed offline", "pending", undefined],
    ]);
  });
});

describe("messages sent on a connection that is then lost", () => {
  const said = (...texts: string[]) => texts.map((content, i) => ({ id: `u${i}`, role: "user", content, timestamp: i }));
  const sentTexts = (socket: FakeWebSocket) => socket.sent.filter((f) => f.type === "message").map((f) => f.text);
  const historyRequests = (socket: FakeWebSocket) => socket.sent.filter((f) => f.type === "req" && f.method === "sessions.get");

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });

  async function reconnected(sessionId = "ses_1"): Promise<FakeWebSocket> {
    const before = fake.sockets.length;
    await vi.advanceTimersByTimeAsync(2_000);
    expect(fake.sockets.length).toBe(before + 1);
    const socket = fake.latest();
    socket.accept(sessionId);
    return socket;
  }

  it.each([
    { name: "the history holds it: it is not sent again", history: said("hello"), resent: [], delivery: undefined },
    { name: "the history lacks it: it goes once more", history: said(), resent: ["hello"], delivery: undefined },
    {
      name: "the same words were said before and this time got lost: it goes once more",
      loaded: said("hello"),
      history: said("hello"),
      resent: ["hello"],
      delivery: undefined,
    },
    {
      name: "the service opens another session: it shows as not sent rather than go into that one",
      announced: "ses_2",
      history: said(),
      resent: [],
      delivery: "failed",
    },
  ])("$name", async ({ loaded, history, announced, resent, delivery: expected }) => {
    const { transport, socket } = await connectedTransport();
    if (loaded) {
      const load = transport.loadSession("ses_1");
      socket.answerLastRequest({ sessionId: "ses_1", messages: loaded });
      await load;
    }
    transport.sendMessage("hello");
    socket.closeFromService(1006);
    expect(delivery(transport).at(-1)).toEqual(["hello", "pending"]);

    const next = await reconnected(announced);
    // Typed while the history is asked for: it waits behind what may go again.
    transport.sendMessage("typed meanwhile");
    expect(sentTexts(next)).toEqual([]);
    expect(historyRequests(next).map((f) => f.params)).toEqual([{ sessionId: "ses_1" }]);

    next.answerLastRequest({ sessionId: "ses_1", messages: history });
    expect(sentTexts(next)).toEqual([...resent, "typed meanwhile"]);
    expect(delivery(transport).slice(-2)).toEqual([
      ["hello", expected],
      ["typed meanwhile", undefined],
    ]);
  });

  it("the history of another session, answered to the read of its own, settles nothing: its own is read again", async () => {
    const { transport, socket } = await connectedTransport();
    transport.sendMessage("hello");
    socket.closeFromService(1006);
    const next = await reconnected();
    next.answerLastRequest({ sessionId: "ses_other", messages: said("hello") });
    expect(delivery(transport)).toEqual([["hello", "pending"]]);
    expect(sentTexts(next)).toEqual([]);

    await vi.advanceTimersByTimeAsync(2_000);
    expect(historyRequests(next).map((f) => f.params)).toEqual([{ sessionId: "ses_1" }, { sessionId: "ses_1" }]);
    next.answerLastRequest({ sessionId: "ses_1", messages: said() });
    expect(sentTexts(next)).toEqual(["hello"]);
    expect(delivery(transport)).toEqual([["hello", undefined]]);
  });

  it("a queued message sent as the session comes back, on a connection that closes at once, goes again once the history lacks it", async () => {
    const { transport, socket } = await connectedTransport();
    socket.closeFromService(1006);
    transport.sendMessage("typed offline");

    const second = await reconnected();
    expect(sentTexts(second)).toEqual(["typed offline"]);
    second.closeFromService(1006);
    expect(delivery(transport)).toEqual([["typed offline", "pending"]]);

    const third = await reconnected();
    third.answerLastRequest({ sessionId: "ses_1", messages: [] });
    expect(sentTexts(third)).toEqual(["typed offline"]);
    expect(delivery(transport)).toEqual([["typed offline", undefined]]);
  });

  it("a reconnect whose session is never named: after the attempt's limit, the message that went out is not confirmed and the one typed since is not sent", async () => {
    const { transport, socket } = await connectedTransport();
    transport.sendMessage("went out");
    socket.closeFromService(1006);
    await vi.advanceTimersByTimeAsync(2_000);
    fake.latest().open();
    transport.sendMessage("typed since");
    expect(delivery(transport)).toEqual([
      ["went out", "pending"],
      ["typed since", "pending"],
    ]);

    await vi.advanceTimersByTimeAsync(15_000);
    expect(delivery(transport)).toEqual([
      ["went out", "unconfirmed"],
      ["typed since", "failed"],
    ]);
    // The next session's history still settles the one that went out.
    const next = await reconnected();
    next.answerLastRequest({ sessionId: "ses_1", messages: [] });
    expect(sentTexts(next)).toEqual(["went out"]);
    expect(delivery(transport)).toEqual([
      ["went out", undefined],
      ["typed since", "failed"],
    ]);
  });

  it.each([
    { code: 1000, reason: "" },
    { code: 4001, reason: "" },
    { code: 4003, reason: "Removed from the project" },
  ])("a connection the service ends for good ($code) while the agent works on the message: it is not confirmed, Check again waits for a connection, and the history settles it once the user reconnects", async ({ code, reason }) => {
    const { transport, socket } = await connectedTransport();
    transport.sendMessage("question");
    socket.receive({ type: "status", state: "thinking" });
    socket.closeFromService(code, reason);
    expect(delivery(transport)).toEqual([["question", "unconfirmed"]]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fake.sockets).toHaveLength(1);
    expect(delivery(transport)).toEqual([["question", "unconfirmed"]]);
    // Check again reads nothing without a connection: it says so rather than "Sending…" until a reconnect.
    transport.checkMessage(transport.getSnapshot().messages[0].id);
    expect(delivery(transport)).toEqual([["question", "unconfirmed"]]);

    transport.open();
    await vi.advanceTimersByTimeAsync(0);
    const next = fake.latest();
    expect(next).not.toBe(socket);
    next.accept("ses_1");
    const [{ clientMessageId }] = socket.sent.filter((f) => f.type === "message");
    next.answerLastRequest({ sessionId: "ses_1", messages: [{ ...said("question")[0], clientMessageId }] });
    expect(delivery(transport)).toEqual([["question", undefined]]);
    expect(sentTexts(next)).toEqual([]);
  });

  it("a message answered before the drop keeps looking sent, and the history settles it with the rest", async () => {
    const { transport, socket } = await connectedTransport();
    transport.sendMessage("first");
    socket.streamReply("r1", "Answer");
    transport.sendMessage("second");
    socket.closeFromService(1006);
    expect(delivery(transport)).toEqual([
      ["first", undefined],
      ["Answer", undefined],
      ["second", "pending"],
    ]);

    const next = await reconnected();
    next.answerLastRequest({ sessionId: "ses_1", messages: [...said("first"), { id: "r1", role: "assistant", content: "Answer", timestamp: 2 }] });
    expect(sentTexts(next)).toEqual(["second"]);
    expect(delivery(transport).at(-1)).toEqual(["second", undefined]);
  });

  describe("by a page that has ended since", () => {
    const chatIn = (window: FakeWindow) => {
      const transport = new ChatTransport({ chatServiceUrl: "http://chat.test", agentId: "a", apiKey: "key" }, window.outbox);
      transports.push(transport);
      transport.open();
      return transport;
    };

    it.each([
      {
        name: "names that session for the next page's first connection",
        toOwingSession: async () => {
          fake.latest().accept("ses_1");
          return fake.latest();
        },
        reads: [{ sessionId: "ses_1" }],
        shown: [["one", undefined]],
      },
      {
        name: "moves the next page's connection there from a session it no longer has",
        toOwingSession: async (after: ChatTransport) => {
          fake.latest().accept("ses_2");
          after.sendMessage("two");
          fake.latest().closeFromService(1006);
          const next = await reconnected("ses_1");
          next.answerLastRequest(null);
          return next;
        },
        reads: [{ sessionId: "ses_2" }, { sessionId: "ses_1" }],
        shown: [
          ["one", undefined],
          ["two", "failed"],
        ],
      },
    ])("the service $name: the message comes back into that conversation on screen and goes again once its history lacks it", async ({ toOwingSession, reads, shown }) => {
      const windows = fakeWindows();
      const account = { userId: "user_ada", orgId: null };
      const first = windows.open(account);
      const before = chatIn(first);
      fake.latest().accept("ses_1");
      before.sendMessage("one");
      fake.latest().closeFromService(1006);
      before.dispose();
      first.end();

      const after = chatIn(windows.open(account));
      await waitUntil(() => after.waitingConversations.length === 1, "the conversation waiting");
      const socket = await toOwingSession(after);
      // Were it still waiting there, leaving the conversation on screen would set that one aside over it.
      expect(after.waitingConversations).toEqual([]);
      expect(historyRequests(socket).map((f) => f.params)).toEqual(reads);
      socket.answerLastRequest({ sessionId: "ses_1", messages: [] });
      expect(sentTexts(socket)).toEqual(["one"]);
      expect(delivery(after)).toEqual(shown);
    });
  });
});
