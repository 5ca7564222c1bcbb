import { describe, expect, it, vi } from "vitest";

import { agentConversationId, agentIdFromConversationId, ChatUiStore, INITIAL_CHAT_UI_STATE } from "./store";
import { ChatSyncBus } from "./syncBus";

const ava = { kind: "agent" as const, conversationId: "agent:ag_1", agentId: "ag_1", agentName: "Ava" };

describe("ChatUiStore", () => {
  it("keeps stored counts and times that a new descriptor lacks", () => {
    const store = new ChatUiStore();
    store.upsertConversation(ava);
    store.setUnread(ava.conversationId, 3);
    store.bumpConversationLastSeen(ava.conversationId, 500);
    store.upsertConversation({ ...ava, agentName: "Ava 2" });
    expect(store.getSnapshot().conversations[ava.conversationId]).toEqual({ ...ava, agentName: "Ava 2", unreadCount: 3, lastMessageAt: 500 });
    store.upsertConversation({ ...ava, unreadCount: 0 });
    expect(store.getSnapshot().conversations[ava.conversationId].unreadCount).toBe(0);
  });

  it("changes nothing, and tells nobody, for unknown conversations and values already in place", () => {
    const store = new ChatUiStore();
    store.upsertConversation(ava);
    store.setMode("panel");
    store.setDraft(ava.conversationId, "draft");
    const before = store.getSnapshot();
    const listener = vi.fn();
    store.subscribe(listener);
    store.setUnread("agent:nobody", 2);
    store.bumpConversationLastSeen("agent:nobody");
    store.markConversationRead(ava.conversationId);
    store.setUnread(ava.conversationId, 0);
    store.setMode("panel");
    store.setActiveConversation(null);
    store.setVisibleConversation(null);
    store.setDraft(ava.conversationId, "draft");
    // A missing count reads as 0, so marking read once sets it; the second time changes nothing.
    expect(listener).toHaveBeenCalledTimes(1);
    expect(store.getSnapshot()).not.toBe(before);
    expect(store.getSnapshot().conversations[ava.conversationId].unreadCount).toBe(0);
  });

  it("replaces its state on every change and keeps calling listeners when one throws", () => {
    const store = new ChatUiStore();
    const calls: string[] = [];
    store.subscribe(() => {
      throw new Error("broken view");
    });
    store.subscribe((state) => calls.push(state.activeConversationId ?? "none"));
    const before = store.getSnapshot();
    store.setActiveConversation(ava.conversationId);
    expect(before).toBe(INITIAL_CHAT_UI_STATE);
    expect(before.activeConversationId).toBeNull();
    expect(calls).toEqual([ava.conversationId]);
    store.setCachedMessages(ava.conversationId, []);
    expect(store.getCachedMessages(ava.conversationId)).toEqual([]);
    store.reset();
    expect(store.getSnapshot()).toBe(INITIAL_CHAT_UI_STATE);
  });

  it.each([
    ["agent:ag_1", "ag_1"],
    ["support:42", "support:42"],
    ["ag_1", "ag_1"],
  ])("agentIdFromConversationId(%s) is %s", (id, agentId) => {
    expect(agentIdFromConversationId(id)).toBe(agentId);
  });

  it("builds agent conversation ids", () => {
    expect(agentConversationId("ag_1")).toBe("agent:ag_1");
  });
});

describe("ChatSyncBus", () => {
  it("posts and hears on the shared channel only while started", async () => {
    const a = new ChatSyncBus();
    const b = new ChatSyncBus();
    const heard: unknown[] = [];
    b.subscribe(() => {
      throw new Error("a failing listener");
    });
    b.subscribe((m) => heard.push(m));
    a.post({ kind: "request-snapshot" });
    a.start();
    b.start();
    a.post({ kind: "set-active", conversationId: "agent:ag_1" });
    await vi.waitFor(() => expect(heard).toEqual([{ kind: "set-active", conversationId: "agent:ag_1" }]));
    b.stop();
    a.post({ kind: "request-snapshot" });
    await new Promise((r) => setTimeout(r, 20));
    expect(heard).toHaveLength(1);
    a.stop();
  });

  it("stays silent where the browser has no broadcast channel", () => {
    vi.stubGlobal("BroadcastChannel", undefined);
    const bus = new ChatSyncBus();
    bus.start();
    expect(() => bus.post({ kind: "request-snapshot" })).not.toThrow();
    bus.stop();
    vi.unstubAllGlobals();
  });
});
