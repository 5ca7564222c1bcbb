// A window's path from a streamed reply to an unread count and its
// announcement: popout sync, store, notification decision, notifiers, toasts.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { installFakeIpc, type FakeIpc } from "../native/testing/fakeIpc";
import { DesktopNotifier } from "./notifications/DesktopNotifier";
import type { ChatNotifier } from "./notifications/notifier";
import { setNotificationsEnabled } from "./notifications/settings";
import { Toaster } from "./notifications/Toaster";
import { toastStore } from "./notifications/toastStore";
import { useUnreadNotifications } from "./notifications/useUnreadNotifications";
import { usePopoutSync, type AgentConnection } from "./popoutSync";
import { chatTransportRegistry } from "./registry";
import { chatUiStore } from "./store";
import { CHAT_SYNC_CHANNEL, type ChatSyncMessage } from "./syncBus";
import { installFakeWebSocket } from "./testing/fakeWebSocket";

const CONVERSATION = "agent:ag_1";
const connection: AgentConnection = { chatServiceUrl: "http://chat.test", apiKey: "key", clientType: "desktop" };

function Window({ notifier, onOpen }: { notifier: ChatNotifier; onOpen?: (id: string) => void }) {
  usePopoutSync({ agentConnection: connection });
  useUnreadNotifications({ notifier, resolveHref: (c) => `/agents/${c.agentId}` });
  return <Toaster onOpenConversation={onOpen} />;
}

function stubNotifier(permission: "granted" | "default" | "denied"): ChatNotifier & { notify: ReturnType<typeof vi.fn> } {
  return {
    getPermission: () => permission,
    requestPermission: async () => permission,
    notify: vi.fn(async () => true),
  };
}

function setDocumentHidden(hidden: boolean) {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
}

const unread = () => chatUiStore.getSnapshot().conversations[CONVERSATION].unreadCount ?? 0;

let fake: ReturnType<typeof installFakeWebSocket>;

/** Mounts the window and connects the agent's transport, as a chat screen or the warm-up would. */
function openWindow(notifier: ChatNotifier, onOpen?: (id: string) => void) {
  render(<Window notifier={notifier} onOpen={onOpen} />);
  const transport = chatTransportRegistry.getOrCreate({ ...connection, agentId: "ag_1", agentName: "Ava" });
  transport.open();
  fake.latest().accept();
  return { transport, socket: fake.latest() };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  fake = installFakeWebSocket();
  chatUiStore.upsertConversation({ kind: "agent", conversationId: CONVERSATION, agentId: "ag_1", agentName: "Ava" });
});

afterEach(() => {
  chatTransportRegistry.releaseAll();
  chatUiStore.reset();
  toastStore.clear();
  setDocumentHidden(false);
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("unread counts", () => {
  it("a reply streamed in twenty parts counts once, the next reply once more", () => {
    const { socket } = openWindow(stubNotifier("default"));
    socket.streamReply("m1", "x".repeat(40), 20);
    expect(unread()).toBe(1);
    socket.streamReply("m2", "second", 3);
    expect(unread()).toBe(2);
    expect(chatUiStore.getCachedMessages(CONVERSATION)?.map((m) => m.id)).toEqual(["m1", "m2"]);
  });

  it("a reply in the conversation on screen only moves its last-reply time", () => {
    const { socket } = openWindow(stubNotifier("default"));
    chatUiStore.setVisibleConversation(CONVERSATION);
    socket.streamReply("m1", "seen right away", 5);
    const conversation = chatUiStore.getSnapshot().conversations[CONVERSATION];
    expect(conversation.unreadCount ?? 0).toBe(0);
    expect(conversation.lastMessageAt).toBe(Date.now());
    expect(toastStore.getSnapshot()).toEqual([]);
  });

  it("the user's own message is cached and posted on the bus but never counted", async () => {
    const heard: unknown[] = [];
    const listener = new BroadcastChannel(CHAT_SYNC_CHANNEL);
    listener.onmessage = (event) => heard.push(event.data);
    const { transport } = openWindow(stubNotifier("default"));
    act(() => transport.sendMessage("hello"));
    expect(chatUiStore.getCachedMessages(CONVERSATION)?.map((m) => m.content)).toEqual(["hello"]);
    expect(unread()).toBe(0);
    await vi.waitFor(() =>
      expect(heard).toContainEqual({
        kind: "messages-update",
        conversationId: CONVERSATION,
        messages: [expect.objectContaining({ role: "user", content: "hello" })],
      }),
    );
    listener.close();
  });

  it("a new reply goes on the bus alone, not with the conversation before it, and so does each of its parts", async () => {
    const heard: ChatSyncMessage[] = [];
    const listener = new BroadcastChannel(CHAT_SYNC_CHANNEL);
    listener.onmessage = (event) => heard.push(event.data);
    const { transport, socket } = openWindow(stubNotifier("default"));
    act(() => transport.sendMessage("hello"));
    act(() => socket.streamReply("m1", "one two three", 3));
    await vi.waitFor(() => expect(heard.at(-1)).toMatchObject({ kind: "message-update", message: { content: "one two three" } }));
    expect(heard.map((m) => m.kind)).toEqual(["messages-update", "message-update", "message-update", "message-update", "message-update"]);
    const [first, ...parts] = heard;
    expect(first).toMatchObject({ messages: [{ content: "hello" }] });
    expect(parts.map((m) => m.kind === "message-update" && [m.conversationId, m.message.content, m.message.streaming === true])).toEqual([
      [CONVERSATION, "one t", true],
      [CONVERSATION, "one two th", true],
      [CONVERSATION, "one two three", true],
      [CONVERSATION, "one two three", false],
    ]);
    listener.close();
  });

  it("loading a past session or starting a new one is history, not a reply", async () => {
    const notifier = stubNotifier("default");
    const { transport, socket } = openWindow(notifier);
    const loading = transport.loadSession("ses_old");
    socket.answerLastRequest({
      sessionId: "ses_old",
      messages: [
        { id: "o1", role: "user", content: "earlier", timestamp: 1 },
        { id: "o2", role: "assistant", content: "an old answer", timestamp: 2 },
      ],
    });
    await act(() => loading);
    expect(chatUiStore.getCachedMessages(CONVERSATION)?.map((m) => m.id)).toEqual(["o1", "o2"]);
    act(() => transport.newSession());
    expect(unread()).toBe(0);
    expect(toastStore.getSnapshot()).toEqual([]);

    socket.streamReply("m1", "a live one");
    expect(unread()).toBe(1);
  });
});

describe("announcing unread replies", () => {
  it("shows a toast with the agent's name and the reply's opening, gone after 6 s", () => {
    const { socket } = openWindow(stubNotifier("granted"));
    // Counted at the first part, announced once the reply is final: the toast carries its opening, not a fragment.
    socket.streamReply("m1", "Here is the summary you asked for.", 4);
    expect(screen.getByRole("status")).toHaveTextContent("Ava");
    expect(screen.getByRole("status")).toHaveTextContent("Here is the summary you asked for.");
    expect(toastStore.getSnapshot().map((t) => t.id)).toEqual([`toast-${CONVERSATION}-1`]);
    act(() => vi.advanceTimersByTime(5_999));
    expect(screen.queryByRole("status")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("a hidden window with permission hands the notifier a body of at most 140 characters", () => {
    const notifier = stubNotifier("granted");
    const { socket } = openWindow(notifier);
    setDocumentHidden(true);
    socket.streamReply("m1", "a".repeat(200));
    expect(notifier.notify).toHaveBeenCalledTimes(1);
    const [notification] = notifier.notify.mock.calls[0];
    expect(notification).toEqual({ conversationId: CONVERSATION, title: "Ava", body: `${"a".repeat(139)}…`, href: "/agents/ag_1" });
    expect(toastStore.getSnapshot()).toEqual([]);
  });

  it("a hidden window without permission shows a toast instead", () => {
    const notifier = stubNotifier("default");
    const { socket } = openWindow(notifier);
    setDocumentHidden(true);
    socket.streamReply("m1", "hello");
    expect(notifier.notify).not.toHaveBeenCalled();
    expect(toastStore.getSnapshot()).toHaveLength(1);
  });

  it("after a toast is opened, later replies in that conversation are still announced", () => {
    const opened: string[] = [];
    const { socket } = openWindow(stubNotifier("default"), (id) => {
      opened.push(id);
      chatUiStore.setMode("closed");
    });
    socket.streamReply("m1", "first");
    fireEvent.click(screen.getByText("first"));
    expect(opened).toEqual([CONVERSATION]);
    expect(chatUiStore.getSnapshot()).toMatchObject({ activeConversationId: CONVERSATION, mode: "closed" });
    expect(screen.queryByRole("status")).toBeNull();

    socket.streamReply("m2", "second");
    expect(screen.getByRole("status")).toHaveTextContent("second");
  });

  it("dismissing a toast removes only that toast", () => {
    const { socket } = openWindow(stubNotifier("default"));
    socket.streamReply("m1", "first");
    socket.streamReply("m2", "second");
    fireEvent.click(screen.getAllByRole("button", { name: "Dismiss" })[0]);
    expect(screen.getAllByRole("status").map((s) => s.textContent)).toEqual(["Avasecond"]);
    expect(chatUiStore.getSnapshot().mode).toBe("closed");
  });
});

describe("desktop notifications through the host", () => {
  let ipc: FakeIpc;
  beforeEach(() => {
    ipc = installFakeIpc({
      handlers: {
        "plugin:notification|is_permission_granted": () => true,
        "plugin:notification|notify": () => null,
      },
    });
  });
  afterEach(() => ipc.uninstall());

  async function hiddenReply(text: string) {
    const notifier = new DesktopNotifier();
    await notifier.refreshPermission();
    expect(notifier.getPermission()).toBe("granted");
    const { socket } = openWindow(notifier);
    setDocumentHidden(true);
    socket.streamReply("m1", text);
    await act(async () => {
      for (let i = 0; i < 10; i++) await Promise.resolve();
    });
  }

  it("sends the reply through the notification plugin with the agent's page as its link", async () => {
    await hiddenReply("Deploy finished.");
    expect(ipc.callsOf("plugin:notification|notify")).toEqual([
      { options: { title: "Ava", body: "Deploy finished.", extra: { deepLink: "/agents/ag_1" } } },
    ]);
    expect(toastStore.getSnapshot()).toEqual([]);
  });

  it("shows nothing at all while notifications are off in Settings", async () => {
    setNotificationsEnabled(false);
    await hiddenReply("Deploy finished.");
    expect(ipc.callsOf("plugin:notification|notify")).toEqual([]);
    expect(toastStore.getSnapshot()).toEqual([]);
  });

  it("records a refusal and shows nothing when the host denies permission", async () => {
    ipc.handle("plugin:notification|is_permission_granted", () => false);
    ipc.handle("plugin:notification|request_permission", () => "denied");
    const notifier = new DesktopNotifier();
    expect(await notifier.notify({ conversationId: CONVERSATION, title: "Ava", body: "x" })).toBe(false);
    expect(notifier.getPermission()).toBe("denied");
    expect(await notifier.requestPermission()).toBe("denied");
    expect(ipc.callsOf("plugin:notification|notify")).toEqual([]);
  });

  it("reports a failed send as false without throwing", async () => {
    ipc.handle("plugin:notification|notify", () => {
      throw new Error("toast service unavailable");
    });
    const notifier = new DesktopNotifier();
    expect(await notifier.notify({ conversationId: CONVERSATION, title: "Ava", body: "x".repeat(300) })).toBe(false);
    expect(ipc.callsOf("plugin:notification|notify")[0]).toMatchObject({ options: { body: "x".repeat(240) } });
  });
});
