// Where the user's messages end up when connections drop, history reads fail
// and the user opens other conversations meanwhile, against the chat service.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { resetUnanswered, startChatStandIn, type ChatStandIn } from "./testing/chatStandIn";
import { letIoSettle, waitUntil } from "./testing/wait";
import { ChatTransport } from "./transport";
import type { ChatTransportSnapshot } from "./types";

let standIn: ChatStandIn;
const transports: ChatTransport[] = [];

beforeAll(async () => {
  standIn = await startChatStandIn();
});
afterAll(() => standIn?.stop());
beforeEach(() => resetUnanswered(standIn));
afterEach(() => {
  for (const t of transports.splice(0)) t.dispose();
  vi.useRealTimers();
});

async function connected() {
  const transport = new ChatTransport({ chatServiceUrl: standIn.url, agentId: "ag_1", clientType: "desktop", getToken: async () => "tok_user" });
  transports.push(transport);
  const seen: ChatTransportSnapshot[] = [];
  transport.subscribe((s) => seen.push(s));
  const reach = (predicate: (s: ChatTransportSnapshot) => boolean, what: string) => waitUntil(() => predicate(transport.getSnapshot()), what);
  transport.open();
  await reach((s) => s.status === "authenticated", "the session");
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  const firstSession = transport.getSnapshot().sessionId!;
  return { transport, seen, reach, firstSession };
}

type Connected = Awaited<ReturnType<typeof connected>>;

const userTexts = (s: ChatTransportSnapshot) => s.messages.filter((m) => m.role === "user").map((m) => m.content);
const marks = (s: ChatTransportSnapshot) => s.messages.filter((m) => m.delivery).map((m) => [m.content, m.delivery]);

async function storedIn(sessionId: string): Promise<string[]> {
  const session = (await standIn.config()).sessions.find((s) => s.sessionId === sessionId);
  return (session?.messages ?? []).filter((m) => m.role === "user").map((m) => String(m.content));
}

async function historyReads(): Promise<number> {
  return (await standIn.received()).filter((r) => r.frame?.method === "sessions.get").length;
}

/** The lost connection comes back after its first retry. */
async function reconnect({ reach }: Connected): Promise<void> {
  await reach((s) => s.status === "disconnected", "the lost connection");
  vi.advanceTimersByTime(2_000);
  await reach((s) => s.status === "authenticated", "the session back");
}

/** Sends one message on which the service drops the connection, keeping or losing it. */
async function sendAndDrop(chat: Connected, text: string, fate: "keep" | "lose"): Promise<void> {
  await standIn.update({ dropOnMessage: [fate] });
  chat.transport.sendMessage(text);
  await reconnect(chat);
}

/** Sends one message on which the service drops the connection, and holds back the history read that follows. */
async function sendAndDropWhileHistoryIsSlow(chat: Connected, text: string, fate: "keep" | "lose"): Promise<void> {
  await standIn.update({ stallMethods: ["sessions.get"] });
  await sendAndDrop(chat, text, fate);
  await waitUntil(async () => (await historyReads()) === 1, "the history read");
  await standIn.update({ stallMethods: [] });
}

/** Presses Send again on every message shown as not sent. */
function sendAgainWhatFailed(transport: ChatTransport): void {
  for (const m of transport.getSnapshot().messages) if (m.delivery === "failed") transport.resendMessage(m.id);
}

// Real sockets to a child process: generous limits for a loaded machine.
describe("a message belongs to the conversation it was typed in", { timeout: 30_000 }, () => {
  it.each([
    {
      name: "the history read after a drop is slow and three more are typed; the user opens a past session and comes back",
      owe: async (chat: Connected) => {
        await sendAndDropWhileHistoryIsSlow(chat, "one", "keep");
        for (const text of ["two", "three", "four"]) chat.transport.sendMessage(text);
      },
      open: (t: ChatTransport) => t.loadSession("ses_other"),
      typed: ["one", "two", "three", "four"],
    },
    {
      name: "the first message was lost with the connection and one more is typed while the history is read; the user starts a new session and comes back",
      owe: async (chat: Connected) => {
        await sendAndDropWhileHistoryIsSlow(chat, "one", "lose");
        chat.transport.sendMessage("two");
      },
      open: async (t: ChatTransport) => {
        t.newSession();
        await waitUntil(() => t.getSnapshot().sessionId !== null, "the new session");
      },
      typed: ["one", "two"],
    },
    {
      name: "a message typed offline could not go since the service refused the reconnect; the user opens a past session, comes back and sends it again",
      owe: async ({ transport, reach }: Connected) => {
        transport.sendMessage("one");
        await waitUntil(async () => (await storedIn(transport.getSnapshot().sessionId!)).length === 1, "the first message");
        await standIn.update({ closeOnConnect: { code: 4001 } });
        await standIn.drop();
        await reach((s) => s.status === "disconnected", "the lost connection");
        transport.sendMessage("two");
        vi.advanceTimersByTime(2_000);
        await reach((s) => s.status === "error", "the refusal");
        expect(marks(transport.getSnapshot())).toEqual([
          ["one", "unconfirmed"],
          ["two", "failed"],
        ]);
        await standIn.update({ closeOnConnect: null });
        transport.open();
        await reach((s) => s.status === "authenticated" && marks(s).length === 1, "the session back");
      },
      open: (t: ChatTransport) => t.loadSession("ses_other"),
      typed: ["one", "two"],
    },
  ])("$name", async ({ owe, open, typed }) => {
    const chat = await connected();
    const { transport, firstSession, reach } = chat;
    await owe(chat);

    await open(transport);
    const elsewhere = transport.getSnapshot();
    expect(elsewhere.sessionId).not.toBe(firstSession);
    expect(elsewhere.messages.filter((m) => typed.includes(m.content))).toEqual([]);

    await transport.loadSession(firstSession);
    sendAgainWhatFailed(transport);
    await waitUntil(async () => (await storedIn(firstSession)).length >= typed.length, "the messages in their own session");
    await reach((s) => marks(s).length === 0, "every message settled");
    await letIoSettle();
    expect(await storedIn(firstSession)).toEqual(typed);
    expect(userTexts(transport.getSnapshot())).toEqual(typed);
    expect(await storedIn(elsewhere.sessionId!)).toEqual(elsewhere.sessionId === "ses_other" ? ["about something else"] : []);
  });
});

describe("a conversation left before any of its messages was stored", { timeout: 30_000 }, () => {
  it("is listed with its waiting messages until it is opened again and they are stored there", async () => {
    const chat = await connected();
    const { transport, firstSession } = chat;
    await sendAndDropWhileHistoryIsSlow(chat, "one", "lose");
    await transport.loadSession("ses_other");

    const listed = await transport.listSessions("ag_1", "zelm");
    expect(listed.map((s) => [s.sessionId, s.preview])).toEqual([
      [firstSession, "one"],
      ["ses_other", undefined],
    ]);

    await transport.loadSession(firstSession);
    await waitUntil(async () => (await storedIn(firstSession)).length === 1, "the message in its own session");
    expect((await transport.listSessions("ag_1", "zelm")).map((s) => s.sessionId)).toEqual([firstSession, "ses_other"]);
    expect(marks(transport.getSnapshot())).toEqual([]);
  });
});

describe("a message is called not sent only when the history shows it missing", { timeout: 30_000 }, () => {
  it.each([
    {
      name: "the history read fails once and reads fine the next time",
      run: async (chat: Connected) => {
        await standIn.update({ failMethods: { "sessions.get": "Unavailable" } });
        await sendAndDrop(chat, "one", "keep");
        await waitUntil(async () => (await historyReads()) === 1, "the failed read");
        await letIoSettle();
        expect(marks(chat.transport.getSnapshot())).toEqual([["one", "pending"]]);
        await standIn.update({ failMethods: {} });
        vi.advanceTimersByTime(2_000);
      },
      stored: ["one"],
    },
    {
      name: "another window wrote to the conversation between two messages",
      run: async (chat: Connected) => {
        chat.transport.sendMessage("one");
        await waitUntil(async () => (await storedIn(chat.firstSession)).length === 1, "the first message");
        const config = await standIn.config();
        config.sessions
          .find((s) => s.sessionId === chat.firstSession)!
          .messages.push({ id: "w1", role: "user", content: "from the other window", timestamp: 2 });
        await standIn.configure(config);
        await sendAndDrop(chat, "two", "keep");
      },
      stored: ["one", "from the other window", "two"],
    },
    {
      name: "a read that failed once leaves a later drop to be told by the history",
      run: async (chat: Connected) => {
        await standIn.update({ failMethods: { "sessions.get": "Unavailable" } });
        await sendAndDrop(chat, "one", "keep");
        await waitUntil(async () => (await historyReads()) === 1, "the failed read");
        await standIn.update({ failMethods: {} });
        vi.advanceTimersByTime(2_000);
        await chat.reach((s) => marks(s).length === 0, "the first drop settled");
        await sendAndDrop(chat, "two", "keep");
      },
      stored: ["one", "two"],
    },
  ])("$name", async ({ run, stored }) => {
    const chat = await connected();
    const { transport, seen, firstSession, reach } = chat;
    await run(chat);

    await reach((s) => s.status === "authenticated" && marks(s).length === 0, "every message settled");
    expect(seen.flatMap((s) => marks(s)).filter(([, mark]) => mark === "failed")).toEqual([]);
    sendAgainWhatFailed(transport);
    await letIoSettle();
    expect(await storedIn(firstSession)).toEqual(stored);
  });
});

/** Presses Check again on every message shown as not confirmed. */
function checkAgainWhatIsUnconfirmed(transport: ChatTransport): void {
  for (const m of transport.getSnapshot().messages) if (m.delivery === "unconfirmed") transport.checkMessage(m.id);
}

describe("no message waits without end", { timeout: 30_000 }, () => {
  it.each([
    { name: "the history read keeps failing; the message had arrived", fate: "keep" as const, slow: false },
    { name: "the history read keeps failing; the message was lost", fate: "lose" as const, slow: false },
    { name: "the history read never answers; the message was lost", fate: "lose" as const, slow: true },
  ])("$name: it is not confirmed after the limit, later ones go, and Check again settles it once", async ({ fate, slow }) => {
    const chat = await connected();
    const { transport, firstSession, reach } = chat;
    await standIn.update(slow ? { stallMethods: ["sessions.get"] } : { failMethods: { "sessions.get": "Unavailable" } });
    await sendAndDrop(chat, "one", fate);
    await waitUntil(async () => (await historyReads()) === 1, "the first history read");
    chat.transport.sendMessage("two");
    expect(marks(transport.getSnapshot())).toEqual([
      ["one", "pending"],
      ["two", "pending"],
    ]);

    // Read again and again within the limit; then it says what is known, and what waited behind it goes.
    for (let waited = 0; waited < 30_000; waited += 2_000) {
      vi.advanceTimersByTime(2_000);
      await letIoSettle();
    }
    await reach((s) => marks(s).length === 1, "the limit");
    expect(marks(transport.getSnapshot())).toEqual([["one", "unconfirmed"]]);
    expect(transport.getSnapshot().status).toBe("authenticated");
    await waitUntil(async () => (await storedIn(firstSession)).includes("two"), "the message typed behind it");

    await standIn.update({ stallMethods: [], failMethods: {} });
    checkAgainWhatIsUnconfirmed(transport);
    checkAgainWhatIsUnconfirmed(transport);
    expect(marks(transport.getSnapshot())).toEqual([["one", "pending"]]);
    await reach((s) => marks(s).length === 0, "the message settled");
    await letIoSettle();
    expect((await storedIn(firstSession)).sort()).toEqual(["one", "two"]);
  });

  it("a new conversation the service never names: its messages are not sent after the limit, and go once sent again", async () => {
    const chat = await connected();
    const { transport, reach } = chat;
    await standIn.update({ withholdNewSession: true });
    transport.newSession();
    transport.sendMessage("into the new one");
    expect(marks(transport.getSnapshot())).toEqual([["into the new one", "pending"]]);

    vi.advanceTimersByTime(15_000);
    expect(marks(transport.getSnapshot())).toEqual([["into the new one", "failed"]]);
    // The connection starts over, and the service names a session on it.
    await standIn.update({ withholdNewSession: false });
    await reconnect(chat);
    const named = transport.getSnapshot().sessionId!;
    sendAgainWhatFailed(transport);
    await reach((s) => marks(s).length === 0, "the message sent");
    await waitUntil(async () => (await storedIn(named)).length === 1, "the message stored");
    expect(await storedIn(named)).toEqual(["into the new one"]);
  });
});

describe("a message is sent again only when the history lacks it", { timeout: 30_000 }, () => {
  it("of several that went out together, the service lost the first and stored the rest: only the first goes again", async () => {
    const chat = await connected();
    const { transport, firstSession, reach } = chat;
    transport.sendMessage("batch-0");
    await waitUntil(async () => (await storedIn(firstSession)).length === 1, "the first message");
    await standIn.drop();
    await reach((s) => s.status === "disconnected", "the lost connection");
    for (const text of ["1", "2", "3", "4", "5"]) transport.sendMessage(text);
    // They go out together as the session comes back; the service loses the first of them and the connection.
    await standIn.update({ dropOnMessage: ["lose"] });
    vi.advanceTimersByTime(2_000);
    await waitUntil(async () => (await storedIn(firstSession)).length === 5, "the rest stored");
    await reconnect(chat);
    await reach((s) => s.status === "authenticated" && marks(s).length === 0, "every message settled");
    await letIoSettle();
    expect(await storedIn(firstSession)).toEqual(["batch-0", "2", "3", "4", "5", "1"]);
  });
});

describe("another writer's words are not this message", { timeout: 30_000 }, () => {
  it.each([
    { name: "another window of the same user", writer: "window", text: "yes" },
    { name: "another participant", writer: "participant", text: "ok" },
  ])("the same words from $name, stored while this message was lost, do not stand for it", async ({ writer, text }) => {
    const chat = await connected();
    const { transport, firstSession, reach } = chat;
    await standIn.update({ stallMethods: ["sessions.get"] });
    await sendAndDrop(chat, text, "lose");
    await waitUntil(async () => (await historyReads()) === 1, "the history read");
    // Stored as the service stores it: another window's client gave it an id of its own; a participant is named.
    const from = writer === "window" ? { clientMessageId: "01OTHERWINDOW" } : { senderId: "user_bo", senderName: "Bo" };
    const config = await standIn.config();
    config.sessions.find((s) => s.sessionId === firstSession)!.messages.push({ id: "o2", role: "user", content: text, timestamp: 2, ...from });
    await standIn.configure(config);
    await standIn.update({ stallMethods: [] });
    vi.advanceTimersByTime(30_000);
    vi.advanceTimersByTime(2_000);
    await letIoSettle();
    checkAgainWhatIsUnconfirmed(transport);
    await waitUntil(async () => (await storedIn(firstSession)).length === 2, "both writers' words stored");
    await reach((s) => marks(s).length === 0, "the message settled");
    await letIoSettle();
    expect(await storedIn(firstSession)).toEqual([text, text]);
  });
});
