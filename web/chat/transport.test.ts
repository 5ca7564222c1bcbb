import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { MESSAGES_PER_TASK } from "./records";
import { ChatTransportRegistry } from "./registry";
import { buildChatSessionUrl, reconnectDelay } from "./sessionUrl";
import { startChatStandIn, type ChatStandIn } from "./testing/chatStandIn";
import { letIoSettle, seededRandom, waitUntil } from "./testing/wait";
import { ChatTransport, CONNECT_TIMEOUT_MS } from "./transport";
import type { ChatTransportOptions, ChatTransportSnapshot } from "./types";

let standIn: ChatStandIn;
const transports: ChatTransport[] = [];
const extraServices: ChatStandIn[] = [];

beforeAll(async () => {
  standIn = await startChatStandIn();
});
afterAll(() => standIn?.stop());
beforeEach(() => standIn.reset());
afterEach(async () => {
  for (const t of transports.splice(0)) t.dispose();
  for (const s of extraServices.splice(0)) await s.stop();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function makeTransport(options: Partial<ChatTransportOptions> = {}) {
  const transport = new ChatTransport({
    chatServiceUrl: standIn.url,
    agentId: "ag_1",
    agentName: "Ava",
    clientType: "desktop",
    getToken: async () => "tok_user",
    ...options,
  });
  transports.push(transport);
  const seen: ChatTransportSnapshot[] = [];
  const attempts: number[] = [];
  transport.subscribe((s) => {
    seen.push(s);
    if (s.status === "connecting" && seen.at(-2)?.status !== "connecting") attempts.push(Date.now());
  });
  const reach = (predicate: (s: ChatTransportSnapshot) => boolean, what: string) =>
    waitUntil(() => predicate(transport.getSnapshot()), what);
  return { transport, seen, attempts, reach };
}

async function connected(options: Partial<ChatTransportOptions> = {}) {
  const made = makeTransport(options);
  made.transport.open();
  await made.reach((s) => s.status === "authenticated" && s.daemonConnected === true, "the session");
  return made;
}

function useFakeClock() {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
}

// Real sockets to a child process: generous limits for a loaded machine.
describe("ChatTransport against the chat service", { timeout: 30_000 }, () => {
  it("connects with the query in the service's order and streams a reply into one assistant message", async () => {
    const { transport, reach } = await connected();
    const [connection] = await standIn.openConnections();
    expect(connection.query).toBe("?token=tok_user&agentId=ag_1&agentName=Ava&mode=chat&client=desktop");

    transport.sendMessage("hello there");
    await reach((s) => s.messages.length === 2 && s.messages[1].streaming === false && s.agentState === "idle", "the reply");
    const { messages, sessionId } = transport.getSnapshot();
    expect(messages.map((m) => [m.id, m.role, m.content])).toEqual([
      ["user-1", "user", "hello there"],
      [expect.stringMatching(/^m_/), "assistant", "Echo: hello there"],
    ]);
    expect(sessionId).toBe(connection.sessionId);
    expect((await standIn.received()).map((r) => r.frame)).toEqual([{ type: "message", text: "hello there", clientMessageId: expect.any(String) }]);
  });

  it.each([
    { code: 1000, reason: "", status: "disconnected", error: null, retries: false },
    { code: 4001, reason: "", status: "error", error: "Authentication failed", retries: false },
    { code: 4003, reason: "Not a member of this organisation", status: "error", error: "Not a member of this organisation", retries: false },
    { code: 4003, reason: "", status: "error", error: "Access denied", retries: false },
    { code: 4500, reason: "", status: "disconnected", error: null, retries: true },
    { code: 1011, reason: "overloaded", status: "disconnected", error: null, retries: true },
  ])("close $code ($reason) ends in $status and retries: $retries", async ({ code, reason, status, error, retries }) => {
    const { transport, reach, attempts } = await connected();
    useFakeClock();
    await standIn.closeWith(code, reason);
    await reach((s) => s.status !== "authenticated", "the close");
    // Whether a retry is on its way is part of the state, so the screen can say so only when it is.
    expect(transport.getSnapshot()).toMatchObject({ status, error, retryScheduled: retries });

    vi.advanceTimersByTime(2_000);
    await letIoSettle();
    expect(attempts.length).toBe(retries ? 2 : 1);
  });

  it("backs off from about 2 s to 21-30 s by the fifth retry, and starts again after a successful open", async () => {
    vi.spyOn(Math, "random").mockImplementation(seededRandom(7));
    // A service of its own, since this test shuts it down.
    const service = await startChatStandIn();
    extraServices.push(service);
    const { transport, reach, attempts } = await connected({ chatServiceUrl: service.url });
    useFakeClock();

    const awaitRetry = async (earliest: number, latest: number) => {
      const before = attempts.length;
      await reach((s) => s.status === "disconnected", "the lost connection");
      vi.advanceTimersByTime(earliest - 1);
      expect(attempts.length, `no retry before ${earliest} ms`).toBe(before);
      vi.advanceTimersByTime(latest - earliest + 1);
      expect(attempts.length, `a retry by ${latest} ms`).toBe(before + 1);
    };

    await service.drop();
    await awaitRetry(1_400, 2_000);
    await reach((s) => s.status === "authenticated", "the reconnected session");

    // With the service gone every retry fails before it opens, so the delays keep growing.
    await service.drop();
    await service.stop();
    for (const [earliest, latest] of [
      [1_400, 2_000],
      [2_800, 4_000],
      [5_600, 8_000],
      [11_200, 16_000],
      [21_000, 30_000],
      [21_000, 30_000],
    ]) {
      await awaitRetry(earliest, latest);
    }
    expect(transport.getSnapshot().status).toBe("connecting");
  });

  it.each([
    {
      stall: "the upgrade is never answered",
      under: "connecting",
      setUp: () => standIn.inject({ fault: "hang", method: "WS", path: "/zelm/session" }),
    },
    { stall: "the session is never confirmed", under: "authenticating", setUp: () => standIn.configure({ withholdSession: true }) },
  ])("an attempt where $stall fails at its time limit, and the back-off follows", async ({ under, setUp }) => {
    await setUp();
    useFakeClock();
    const { transport, reach, attempts } = makeTransport();
    transport.open();
    await waitUntil(async () => (await standIn.log()).some((e) => e.method === "WS"), "the upgrade");
    await reach((s) => s.status === under, "the attempt under way");

    vi.advanceTimersByTime(CONNECT_TIMEOUT_MS - 1);
    expect(transport.getSnapshot()).toMatchObject({ status: under, firstAttempt: true });
    vi.advanceTimersByTime(1);
    expect(transport.getSnapshot()).toMatchObject({ status: "disconnected", firstAttempt: false, retryScheduled: true, error: null });

    await standIn.reset();
    vi.advanceTimersByTime(2_000);
    await reach((s) => s.status === "authenticated", "the retried session");
    expect(attempts).toHaveLength(2);
  });

  it("is on its first attempt until that attempt fails, and a retry or a pressed reconnect is not one", async () => {
    await standIn.configure({ closeOnConnect: { code: 1011, reason: "overloaded" } });
    const { transport, seen, reach } = makeTransport();
    expect(transport.getSnapshot().firstAttempt).toBe(true);
    transport.open();
    await reach((s) => s.retryScheduled, "the retry on its timer");
    const firstEnd = seen.findIndex((s) => !s.firstAttempt);
    expect(seen.slice(0, firstEnd).map((s) => s.status)).not.toContain("disconnected");
    expect(seen[firstEnd]).toMatchObject({ status: "disconnected" });
    expect(seen.slice(firstEnd).every((s) => !s.firstAttempt)).toBe(true);

    await standIn.configure({ closeOnConnect: null });
    transport.close();
    transport.open();
    expect(transport.getSnapshot()).toMatchObject({ status: "connecting", firstAttempt: true });
    await reach((s) => s.status === "authenticated", "the session");
    expect(transport.getSnapshot().firstAttempt).toBe(false);
  });

  it("stays down after 4001 until the window is focused, then reconnects at once", async () => {
    const { reach, attempts } = await connected();
    useFakeClock();
    await standIn.closeWith(4001);
    await reach((s) => s.status === "error", "the refusal");
    vi.advanceTimersByTime(120_000);
    await letIoSettle();
    expect(attempts.length).toBe(1);

    window.dispatchEvent(new Event("focus"));
    await reach((s) => s.status === "authenticated", "the new session");
    expect(attempts.length).toBe(2);
    expect(await standIn.openConnections()).toHaveLength(1);
  });

  it.each(["online", "zelm:power-resume"])("the window event %s retries a dropped session without waiting", async (name) => {
    const { reach } = await connected();
    useFakeClock();
    await standIn.closeWith(1000);
    await reach((s) => s.status === "disconnected", "the close");
    window.dispatchEvent(new Event(name));
    await reach((s) => s.status === "authenticated", "the new session");
  });

  it("rejects a request that gets no answer after 30 s", async () => {
    await standIn.configure({ stallMethods: ["sessions.list"] });
    const { transport } = await connected();
    useFakeClock();
    const outcome = transport.listSessions("ag_1", "zelm").then(
      () => "resolved",
      (e: Error) => e.message,
    );
    await waitUntil(async () => (await standIn.received()).length === 1, "the request");
    vi.advanceTimersByTime(29_999);
    await letIoSettle(5);
    let settled = false;
    void outcome.then(() => (settled = true));
    await letIoSettle(5);
    expect(settled).toBe(false);
    vi.advanceTimersByTime(1);
    expect(await outcome).toBe("Request sessions.list timed out");
  });

  it("settles requests with the answer or the right error", async () => {
    await standIn.configure({
      stallMethods: ["sessions.get"],
      failMethods: { "sessions.list": "Listing is off" },
    });
    const { transport, reach } = await connected();
    const message = (p: Promise<unknown>) => p.then(() => "resolved", (e: Error) => e.message);

    expect(await message(transport.listSessions("ag_1"))).toBe("Listing is off");
    const onClose = message(transport.getSession("s"));
    transport.close();
    expect(await onClose).toBe("Transport closed");
    expect(await message(transport.getSession("s"))).toBe("WebSocket not connected");

    transport.open();
    await reach((s) => s.status === "authenticated", "the session");
    const onDrop = message(transport.getSession("s"));
    const [live] = await standIn.openConnections();
    await waitUntil(
      async () => (await standIn.received()).some((r) => r.connection === live.id && r.frame?.method === "sessions.get"),
      "the request",
    );
    await standIn.drop();
    expect(await onDrop).toBe("WebSocket closed");
  });

  it("loads a past session in place of the conversation and resumes it", async () => {
    const past = [
      { id: "a1", role: "user", content: "earlier", timestamp: 1 },
      { id: "a2", role: "assistant", content: "answer", timestamp: 2 },
      { id: "broken", role: "assistant" },
    ];
    await standIn.configure({ sessions: [{ sessionId: "ses_old", agentId: "ag_1", messages: past }] });
    const { transport } = await connected();
    transport.sendMessage("new");
    const epoch = transport.getSnapshot().historyEpoch;

    const [latest, older] = await transport.listSessions("ag_1", "zelm");
    expect([latest.sessionId, older.sessionId]).toEqual([transport.getSnapshot().sessionId, "ses_old"]);
    await transport.loadSession("ses_old");
    expect(transport.getSnapshot()).toMatchObject({ sessionId: "ses_old", messages: past.slice(0, 2), historyEpoch: epoch + 1 });
    await waitUntil(
      async () => (await standIn.received()).some((r) => r.frame?.action === "resume-session"),
      "the resume frame",
    );
    const conn = await standIn.openConnections();
    expect(conn[0].sessionId).toBe("ses_old");
  });

  it("loads a history longer than a task may check whole, in order, without its bad records", async () => {
    const past = Array.from({ length: MESSAGES_PER_TASK * 2 + 1 }, (_, i) =>
      i === MESSAGES_PER_TASK ? { id: "broken", role: "user" } : { id: `h${i}`, role: i % 2 === 0 ? "user" : "assistant", content: `said ${i}`, timestamp: i },
    );
    await standIn.configure({ sessions: [{ sessionId: "ses_long", agentId: "ag_1", messages: past }] });
    const { transport } = await connected();
    await transport.loadSession("ses_long");
    expect(transport.getSnapshot().messages.map((m) => m.id)).toEqual(past.filter((m) => m.id !== "broken").map((m) => m.id));
  });

  // Frames name no session: until the reply owed to the left conversation has
  // ended, reply frames are its own.
  it.each([
    { left: "the question not yet taken up", switchTo: "a new session", idsOfLateReply: "named", ends: "done" },
    { left: "a reply streaming", switchTo: "a past session", idsOfLateReply: "named", ends: "done" },
    { left: "a reply streaming", switchTo: "a new session", idsOfLateReply: "id-less", ends: "done" },
    { left: "the agent thinking", switchTo: "a new session", idsOfLateReply: "named", ends: "done" },
    { left: "the agent thinking", switchTo: "a new session", idsOfLateReply: "id-less", ends: "done" },
    { left: "the agent thinking", switchTo: "a past session", idsOfLateReply: "id-less", ends: "done" },
    { left: "the agent thinking", switchTo: "a new session", idsOfLateReply: "named", ends: "an error" },
  ])("with $left, the user opens $switchTo: the $idsOfLateReply rest of the reply, ending in $ends, stays out of it", async ({ left, switchTo, idsOfLateReply, ends }) => {
    await standIn.configure({
      script: left === "the question not yet taken up" ? [] : [{ type: "status", state: "thinking" }],
      sessions: [{ sessionId: "ses_old", agentId: "ag_1", messages: [{ id: "p1", role: "user", content: "before", timestamp: 1 }] }],
    });
    const { transport, reach } = await connected();
    transport.sendMessage("question");
    if (left !== "the question not yet taken up") await reach((s) => s.agentState === "thinking", "the agent at work");
    if (left === "a reply streaming") {
      await standIn.send({ frames: [{ type: "message", messageId: "r_old", text: "Half a" }] });
      await reach((s) => s.messages.some((m) => m.id === "r_old"), "the streaming reply");
    }
    const first = transport.getSnapshot().sessionId;
    if (switchTo === "a past session") await transport.loadSession("ses_old");
    else {
      transport.newSession();
      await reach((s) => s.sessionId !== null && s.sessionId !== first, "the new session named");
    }
    const shown = transport.getSnapshot().messages;

    const id = idsOfLateReply === "named" ? { messageId: left === "a reply streaming" ? "r_old" : "r_late" } : {};
    await standIn.send({
      frames: [
        { type: "agent-thinking", id: "th_late", text: "weighing it", ts: 1 },
        { type: "message", text: " reply", ...id },
        { type: "message", text: "Half a reply", final: true, ...id },
        ends === "done" ? { type: "done", ...id } : { type: "error", error: "Model overloaded" },
      ],
    });
    // The user writes here, and the reply to that is this conversation's own.
    transport.sendMessage("and now?");
    await waitUntil(async () => (await standIn.received()).some((r) => r.frame?.text === "and now?"), "the message sent");
    await standIn.send({
      frames: [
        { type: "message", messageId: "r_new", text: "Fresh" },
        { type: "message", messageId: "r_new", text: "Fresh start", final: true },
        { type: "done", messageId: "r_new" },
        { type: "message", text: "then id-less" },
      ],
    });
    await reach((s) => s.messages.some((m) => m.content === "then id-less"), "the new reply");
    const { messages } = transport.getSnapshot();
    expect(messages.slice(0, shown.length)).toEqual(shown);
    expect(messages.slice(shown.length).map((m) => [m.id, m.content])).toEqual([
      [expect.stringMatching(/^user-/), "and now?"],
      ["r_new", "Fresh start"],
      [expect.stringMatching(/^msg-/), "then id-less"],
    ]);
    expect(transport.getSnapshot().activity).toEqual([]);
  });

  describe("the conversation on screen is the one the user chose last", () => {
    const sessions = ["ses_alpha", "ses_beta"].map((sessionId) => ({
      sessionId,
      agentId: "ag_1",
      messages: [{ id: `${sessionId}_1`, role: "assistant", content: `Hello from ${sessionId}`, timestamp: 1 }],
    }));
    const storedIn = async (sessionId: string) =>
      ((await standIn.config()).sessions.find((s) => s.sessionId === sessionId)?.messages ?? []).map((m) => m.content);
    const heldReads = async (count: number) => {
      await waitUntil(async () => (await standIn.stalled()).length === count, `${count} held history reads`);
      return standIn.stalled();
    };

    it.each([
      { late: "Alpha's history", answer: { data: sessions[0] } },
      { late: "Alpha's failure", answer: { error: "Unavailable" } },
    ])("Alpha then Beta, whose read answers first: $late, coming after, changes nothing", async ({ answer }) => {
      await standIn.configure({ script: [], sessions, stallMethods: ["sessions.get"] });
      const { transport } = await connected();
      const alpha = transport.loadSession("ses_alpha");
      const [alphaRead] = await heldReads(1);
      const beta = transport.loadSession("ses_beta");
      const [, betaRead] = await heldReads(2);

      await standIn.answer({ id: betaRead.id, data: sessions[1] });
      await beta;
      await standIn.answer({ id: alphaRead.id, ...answer });
      await expect(alpha).resolves.toBeUndefined();
      expect(transport.getSnapshot()).toMatchObject({ sessionId: "ses_beta", messages: [{ content: "Hello from ses_beta" }] });

      transport.sendMessage("next");
      await waitUntil(async () => (await storedIn("ses_beta")).includes("next"), "the message in Beta");
      expect(await storedIn("ses_alpha")).toEqual(["Hello from ses_alpha"]);
    });

    it("Alpha's read is slow, the user starts a new conversation and writes there: Alpha's history, coming after, changes nothing", async () => {
      await standIn.configure({ script: [], sessions, stallMethods: ["sessions.get"] });
      const { transport, reach } = await connected();
      const first = transport.getSnapshot().sessionId;
      const alpha = transport.loadSession("ses_alpha");
      const [alphaRead] = await heldReads(1);
      transport.newSession();
      await reach((s) => s.sessionId !== null && s.sessionId !== first, "the new session named");
      const fresh = transport.getSnapshot().sessionId!;
      transport.sendMessage("into the new one");

      await standIn.answer({ id: alphaRead.id, data: sessions[0] });
      await alpha;
      expect(transport.getSnapshot().sessionId).toBe(fresh);
      expect(transport.getSnapshot().messages.map((m) => m.content)).toEqual(["into the new one"]);
      transport.sendMessage("and more");
      await waitUntil(async () => (await storedIn(fresh)).length === 2, "both messages in the new conversation");
      expect(await storedIn(fresh)).toEqual(["into the new one", "and more"]);
      expect(await storedIn("ses_alpha")).toEqual(["Hello from ses_alpha"]);
    });

    it("a history answered for another session than the one asked is not opened as that one: the one on screen stays, and takes the next message", async () => {
      await standIn.configure({ script: [], sessions, stallMethods: ["sessions.get"] });
      const { transport } = await connected();
      const first = transport.getSnapshot().sessionId!;
      const beta = transport.loadSession("ses_beta").then(
        () => "opened",
        () => "not opened",
      );
      const [betaRead] = await heldReads(1);

      await standIn.answer({ id: betaRead.id, data: sessions[0] });
      expect(await beta).toBe("not opened");
      expect(transport.getSnapshot()).toMatchObject({ sessionId: first, messages: [] });
      transport.sendMessage("next");
      await waitUntil(async () => (await storedIn(first)).includes("next"), "the message where the user is");
      expect(await storedIn("ses_beta")).toEqual(["Hello from ses_beta"]);
    });

    it("a session the service no longer has is not opened, and the one on screen stays", async () => {
      await standIn.configure({ script: [] });
      const { transport } = await connected();
      transport.sendMessage("still here");
      const before = transport.getSnapshot();
      await expect(transport.loadSession("ses_gone")).rejects.toThrow("Session not found");
      expect(transport.getSnapshot()).toBe(before);
    });
  });

  it("drops malformed and unknown frames without telling anyone", async () => {
    const { transport, seen } = await connected();
    const before = transport.getSnapshot();
    const count = seen.length;
    await standIn.send({
      raw: ["{oops", "[]", '"text"', '{"type":"telepathy"}', '{"type":"message"}', '{"type":"agent-tool","name":"x"}'],
      binary: ['{"type":"status","state":"thinking"}'],
    });
    await standIn.send({ frames: [{ type: "status", state: "busy" }] });
    await waitUntil(() => transport.getSnapshot().agentState === "busy", "the valid frame");
    expect(seen.length).toBe(count + 1);
    expect(seen.at(-1)).toEqual({ ...before, agentState: "busy" });
  });

  it("a message typed while the socket is down is shown at once and sent when the session is back", async () => {
    const { transport, reach } = await connected();
    await standIn.closeWith(1000);
    await reach((s) => s.status === "disconnected", "the close");

    transport.sendMessage("typed offline");
    expect(transport.getSnapshot().messages.map((m) => m.content)).toEqual(["typed offline"]);

    transport.open();
    await reach((s) => s.messages.at(-1)?.content === "Echo: typed offline" && s.agentState === "idle", "the reply");
    const sent = (await standIn.received()).map((r) => r.frame);
    expect(sent).toEqual([{ type: "message", text: "typed offline", clientMessageId: expect.any(String) }]);
  });

  it("close() while the token is awaited abandons that attempt", async () => {
    let release: (token: string) => void = () => {};
    const getToken = vi.fn(() => new Promise<string>((resolve) => (release = resolve)));
    const { transport, reach } = makeTransport({ getToken });
    transport.open();
    expect(transport.getSnapshot().status).toBe("connecting");
    transport.close();
    release("tok_late");
    await letIoSettle(50);
    expect(transport.getSnapshot().status).toBe("disconnected");
    expect(await standIn.connections()).toEqual([]);

    getToken.mockImplementation(async () => "tok_again");
    transport.open();
    await reach((s) => s.status === "authenticated", "the next session");
    expect((await standIn.openConnections()).map((c) => c.query)).toEqual([expect.stringContaining("token=tok_again")]);
  });

  it("after releaseAll nothing reconnects", async () => {
    const registry = new ChatTransportRegistry();
    const options = { chatServiceUrl: standIn.url, clientType: "desktop", getToken: async () => "tok" };
    const a = registry.getOrCreate({ ...options, agentId: "ag_1" });
    const b = registry.getOrCreate({ ...options, agentId: "ag_2" });
    a.open();
    b.open();
    await waitUntil(async () => (await standIn.openConnections()).length === 2, "both sessions");
    useFakeClock();
    registry.releaseAll();
    const frozen = [a.getSnapshot(), b.getSnapshot()];
    expect(frozen.map((s) => s.status)).toEqual(["disconnected", "disconnected"]);

    window.dispatchEvent(new Event("focus"));
    window.dispatchEvent(new Event("online"));
    a.open();
    void b.connect();
    vi.advanceTimersByTime(120_000);
    await letIoSettle(50);
    expect(await standIn.openConnections()).toEqual([]);
    expect([a.getSnapshot(), b.getSnapshot()]).toEqual(frozen);
    expect(registry.getOrCreate({ ...options, agentId: "ag_1" })).not.toBe(a);
  });
});

describe("ChatTransport without a usable connection", () => {
  it.each([
    { name: "an unparseable service URL", options: { chatServiceUrl: "not a url" }, error: "Invalid chat service URL" },
    { name: "an empty token", options: { getToken: async () => "" }, error: "No auth token available" },
    {
      name: "a token getter that always throws",
      options: {
        getToken: async () => {
          throw new Error("signed out");
        },
      },
      error: "No auth token available",
    },
    { name: "no credential at all", options: { getToken: undefined }, error: "No auth method configured" },
  ])("$name ends in error without a retry", async ({ options, error }) => {
    const transport = new ChatTransport({ chatServiceUrl: "https://chat.example", agentId: "a", ...options });
    transports.push(transport);
    useFakeClock();
    await transport.connect();
    expect(transport.getSnapshot()).toMatchObject({ status: "error", error });
    vi.advanceTimersByTime(60_000);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("shows the socket's own error when it cannot even be created, and tries again later", async () => {
    vi.stubGlobal(
      "WebSocket",
      class {
        constructor() {
          throw new SyntaxError("The URL's scheme must be either 'ws' or 'wss'");
        }
      },
    );
    const transport = new ChatTransport({ chatServiceUrl: "http://chat.example", agentId: "a", apiKey: "k" });
    transports.push(transport);
    useFakeClock();
    await transport.connect();
    expect(transport.getSnapshot()).toMatchObject({ status: "error", error: "The URL's scheme must be either 'ws' or 'wss'" });
    expect(vi.getTimerCount()).toBe(1);
    vi.unstubAllGlobals();
  });

  it("asks again without options when the cache-skipping token call throws", async () => {
    const getToken = vi.fn(async (opts?: { skipCache?: boolean }) => {
      if (opts?.skipCache) throw new Error("no fresh token");
      return "cached";
    });
    const created: string[] = [];
    vi.stubGlobal(
      "WebSocket",
      class {
        readyState = 0;
        constructor(url: string) {
          created.push(url);
        }
        close() {}
      },
    );
    const transport = new ChatTransport({ chatServiceUrl: "http://chat.example", agentId: "a", getToken });
    transports.push(transport);
    await transport.connect();
    expect(getToken.mock.calls).toEqual([[{ skipCache: true }], []]);
    expect(created).toEqual(["ws://chat.example/zelm/session?token=cached&agentId=a&mode=chat&client=dashboard"]);
    vi.unstubAllGlobals();
  });

  it("sends nothing for a blank message, echoes text and attachments, and keeps counting across new sessions", () => {
    const transport = new ChatTransport({ chatServiceUrl: "http://x", agentId: "a" });
    const file = { id: "f", type: "image" as const, mimeType: "image/png", url: "u", filename: "p.png", size: 1 };
    transport.sendMessage("   ");
    expect(transport.getSnapshot().messages).toEqual([]);
    transport.sendMessage("", [file]);
    transport.newSession();
    transport.sendMessage(" hi ");
    // Never connected: the first message could not go before its session was replaced.
    expect(transport.getSnapshot().messages).toEqual([
      { id: "user-1", role: "user", content: "", attachments: [file], timestamp: expect.any(Number), delivery: "failed" },
      { id: "user-2", role: "user", content: " hi ", timestamp: expect.any(Number), delivery: "pending" },
    ]);
    expect(transport.getSnapshot()).toMatchObject({ sessionId: null, historyEpoch: 1 });
  });
});

describe("session URL and back-off", () => {
  it.each([
    [
      "https with a path becomes wss on the session path",
      "https://chat.example.com/v2/api",
      { token: "t", agentId: "a", mode: "chat", client: "desktop" },
      "wss://chat.example.com/zelm/session?token=t&agentId=a&mode=chat&client=desktop",
    ],
    [
      "an API key replaces the token and the name and session follow the agent",
      "http://localhost:8080",
      { apiKey: "k", token: "t", agentId: "a b", agentName: "Ava", mode: "voice", client: "dashboard", sessionId: "s1" },
      "ws://localhost:8080/zelm/session?apiKey=k&agentId=a+b&agentName=Ava&mode=voice&client=dashboard&sessionId=s1",
    ],
    [
      "an empty name and no session are left out",
      "wss://chat.example.com",
      { token: "t", agentId: "a", agentName: "", mode: "chat", client: "desktop", sessionId: null },
      "wss://chat.example.com/zelm/session?token=t&agentId=a&mode=chat&client=desktop",
    ],
  ])("%s", (_name, base, params, expected) => {
    expect(buildChatSessionUrl(base, params)).toBe(expected);
  });

  it.each([
    [1, 1_400, 2_000],
    [2, 2_800, 4_000],
    [3, 5_600, 8_000],
    [4, 11_200, 16_000],
    [5, 21_000, 30_000],
    [12, 21_000, 30_000],
  ])("retry %i waits between %i and %i ms", (attempt, low, high) => {
    expect(reconnectDelay(attempt, () => 0)).toBe(high);
    expect(reconnectDelay(attempt, () => 0.999_999_9)).toBe(low);
  });
});
