import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { agentsKeys, ApiContext, type ApiGroups } from "../../api";
import { installFakeIpc } from "../../native/testing/fakeIpc";
import type { ChatMessage } from "../types";
import { ensureNotificationPermission } from "./permission";
import { lastAssistantPreview } from "./preview";
import { getNotificationsEnabled, setNotificationsEnabled } from "./settings";
import { ToastStore } from "./toastStore";
import { useOnlineAgents } from "./useOnlineAgents";
import { UnreadAnnouncer } from "./useUnreadNotifications";
import { useUnreadTitle } from "./useUnreadTitle";
import { INITIAL_CHAT_UI_STATE, type ChatUiState } from "../store";
import { toastStore } from "./toastStore";

const getToken = vi.hoisted(() => async () => "tok");
vi.mock("../../auth", () => ({
  useAuth: () => ({ isLoaded: true, isSignedIn: true, orgId: "org_1", getToken }),
  useStableGetToken: () => getToken,
}));

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  toastStore.clear();
});

const m = (role: ChatMessage["role"], content: string): ChatMessage => ({ id: content, role, content, timestamp: 0 });

describe("lastAssistantPreview", () => {
  it.each([
    ["no list", undefined, "New message"],
    ["an empty list", [], "New message"],
    ["only the user's messages", [m("user", "hi")], "New message"],
    ["a blank reply after a real one", [m("assistant", "  first  "), m("assistant", "   ")], "first"],
    ["the latest reply, not the user's later message", [m("assistant", "a"), m("assistant", "b"), m("user", "c")], "b"],
    ["exactly 140 characters", [m("assistant", "x".repeat(140))], "x".repeat(140)],
    ["a 200-character reply", [m("assistant", "y".repeat(200))], `${"y".repeat(139)}…`],
  ])("%s", (_name, messages, preview) => {
    expect(lastAssistantPreview(messages)).toBe(preview);
  });
});

describe("the notifications setting", () => {
  it("is on unless stored as off, and on when storage fails", () => {
    expect(getNotificationsEnabled()).toBe(true);
    setNotificationsEnabled(false);
    expect(localStorage.getItem("zelm-desktop:notifications-enabled")).toBe("false");
    expect(getNotificationsEnabled()).toBe(false);
    localStorage.setItem("zelm-desktop:notifications-enabled", "yes");
    expect(getNotificationsEnabled()).toBe(false);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    expect(getNotificationsEnabled()).toBe(true);
  });
});

describe("ensureNotificationPermission", () => {
  it("is false outside the host and asks the host only when not yet granted", async () => {
    expect(await ensureNotificationPermission()).toBe(false);
    const ipc = installFakeIpc({
      handlers: {
        "plugin:notification|is_permission_granted": () => false,
        "plugin:notification|request_permission": () => "granted",
      },
    });
    expect(await ensureNotificationPermission()).toBe(true);
    expect(ipc.calls.map((c) => c.cmd)).toEqual(["plugin:notification|is_permission_granted", "plugin:notification|request_permission"]);
    ipc.handle("plugin:notification|request_permission", () => "default");
    expect(await ensureNotificationPermission()).toBe(false);
    ipc.handle("plugin:notification|is_permission_granted", () => {
      throw new Error("plugin missing");
    });
    expect(await ensureNotificationPermission()).toBe(false);
    ipc.uninstall();
  });
});

describe("ToastStore", () => {
  it("stamps, closes after 6 s, and emits only when something changed", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "Date"] });
    const store = new ToastStore();
    const emitted: number[] = [];
    store.subscribe(() => {
      throw new Error("a broken stack");
    });
    store.subscribe((toasts) => emitted.push(toasts.length));
    store.push({ id: "t1", conversationId: "c", title: "A", body: "b" });
    expect(store.getSnapshot()[0].createdAt).toBe(Date.now());
    store.dismiss("nope");
    store.push({ id: "t2", conversationId: "c", title: "A", body: "b" });
    vi.advanceTimersByTime(6_000);
    expect(store.getSnapshot()).toEqual([]);
    store.clear();
    expect(emitted).toEqual([1, 2, 1, 0]);
  });
});

describe("UnreadAnnouncer", () => {
  const state = (conversations: ChatUiState["conversations"], extra: Partial<ChatUiState> = {}): ChatUiState => ({
    ...INITIAL_CHAT_UI_STATE,
    conversations,
    ...extra,
  });
  const notifier = { getPermission: () => "default" as const, requestPermission: async () => "default" as const, notify: async () => true };
  const announcerOver = (getState: () => ChatUiState) => new UnreadAnnouncer(notifier, getState);

  it("announces a rise once, again after a fall, and names support conversations", () => {
    const support = { kind: "support" as const, conversationId: "support:1" };
    const titles = () => toastStore.getSnapshot().map((t) => `${t.id} ${t.title}`);
    const announcer = announcerOver(() => INITIAL_CHAT_UI_STATE);
    for (const count of [1, 1, 0, 1]) announcer.update(state({ [support.conversationId]: { ...support, unreadCount: count } }));
    expect(titles()).toEqual(["toast-support:1-1 Zelm Support", "toast-support:1-1 Zelm Support"]);
  });

  it("stays quiet for the active conversation while the panel is open", () => {
    const ava = { kind: "agent" as const, conversationId: "agent:a", agentName: "Ava", unreadCount: 1 };
    const announcer = announcerOver(() => INITIAL_CHAT_UI_STATE);
    announcer.update(state({ [ava.conversationId]: ava }, { mode: "panel", activeConversationId: ava.conversationId }));
    announcer.update(state({ [ava.conversationId]: { ...ava, unreadCount: 2 } }, { activeConversationId: ava.conversationId }));
    expect(toastStore.getSnapshot().map((t) => t.id)).toEqual(["toast-agent:a-2"]);
  });

  it("waits for a streaming reply to end, or a second at most, and announces its opening then", () => {
    vi.useFakeTimers();
    const ava = { kind: "agent" as const, conversationId: "agent:a", agentName: "Ava", unreadCount: 1 };
    const reply = (content: string, streaming: boolean) => ({
      [ava.conversationId]: [{ id: "r", role: "assistant" as const, content, timestamp: 1, streaming }],
    });
    let current = state({ [ava.conversationId]: ava }, { messageCache: reply("Backgro", true) });
    const announcer = announcerOver(() => current);
    announcer.update(current);
    expect(toastStore.getSnapshot()).toEqual([]);

    current = state({ [ava.conversationId]: ava }, { messageCache: reply("Background jobs are running", true) });
    announcer.update(current);
    vi.advanceTimersByTime(999);
    expect(toastStore.getSnapshot()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(toastStore.getSnapshot().map((t) => t.body)).toEqual(["Background jobs are running"]);

    // The next reply ends within the second: announced as soon as it is final.
    const second = { ...ava, unreadCount: 2 };
    announcer.update(state({ [ava.conversationId]: second }, { messageCache: reply("Do", true) }));
    announcer.update(state({ [ava.conversationId]: second }, { messageCache: reply("Done.", false) }));
    expect(toastStore.getSnapshot().map((t) => t.body)).toEqual(["Background jobs are running", "Done."]);
    announcer.dispose();
    vi.useRealTimers();
  });
});

describe("useUnreadTitle", () => {
  it("prefixes the plain title with the count and restores it", () => {
    document.title = "Zelm";
    const { rerender, unmount } = renderHook(({ n }) => useUnreadTitle({ unreadCount: n }), { initialProps: { n: 3 } });
    expect(document.title).toBe("(3) Zelm");
    rerender({ n: 4 });
    expect(document.title).toBe("(4) Zelm");
    rerender({ n: 0 });
    expect(document.title).toBe("Zelm");
    rerender({ n: 1 });
    unmount();
    expect(document.title).toBe("Zelm");
  });
});

describe("useOnlineAgents", () => {
  function wrapper(client: QueryClient, getOnlineAgents: () => Promise<unknown>) {
    const api = { agents: { getOnlineAgents } } as unknown as ApiGroups;
    return ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={client}>
        <ApiContext.Provider value={api}>{children}</ApiContext.Provider>
      </QueryClientProvider>
    );
  }

  it.each([
    ["a fetched list", async () => ({ ok: true, data: { agents: ["a", "b"] } }), undefined, ["a", "b"]],
    ["a failed request", async () => ({ ok: false, error: "down" }), undefined, []],
    ["a list restored from the persisted cache", () => new Promise(() => {}), ["c"], ["c"]],
  ])("reads %s", async (_name, getOnlineAgents, restored, expected) => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    if (restored !== undefined) client.setQueryData(agentsKeys.online("org_1"), restored);
    const { result } = renderHook(() => useOnlineAgents(), { wrapper: wrapper(client, getOnlineAgents) });
    if (restored === undefined) await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect([...result.current.onlineSet]).toEqual(expected);
    client.clear();
  });
});
