// Sharing transports between components, the session hooks and the warm-up.
import { act, cleanup, render, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { getLastAgentId, setLastAgentId } from "./lastAgent";
import { chatTransportRegistry } from "./registry";
import { installFakeWebSocket } from "./testing/fakeWebSocket";
import type { ChatTransportOptions } from "./types";
import { useAgentChat, type AgentChatSession } from "./useAgentChat";
import { useChatTransport } from "./useChatTransport";
import { ChatWarmupProvider, useWarmAgentChat, useWarmupTarget } from "./warmup";

const base: ChatTransportOptions = { chatServiceUrl: "http://chat.test", agentId: "ag_1", apiKey: "key", clientType: "desktop" };
let fake: ReturnType<typeof installFakeWebSocket>;

beforeEach(() => {
  fake = installFakeWebSocket();
});
afterEach(() => {
  // Unmounted first: a mounted warm-up connects a fresh transport the moment the old ones are released.
  cleanup();
  chatTransportRegistry.releaseAll();
  vi.unstubAllGlobals();
});

describe("chatTransportRegistry", () => {
  it("keys by service, agent and kind of credential; the first caller's options stay", () => {
    const first = chatTransportRegistry.getOrCreate({ ...base, agentName: "Ava" });
    expect(chatTransportRegistry.getOrCreate({ ...base, agentName: "Renamed", mode: "voice" })).toBe(first);
    expect(chatTransportRegistry.getOrCreate({ ...base, apiKey: undefined, getToken: async () => "t" })).not.toBe(first);
    expect(chatTransportRegistry.getOrCreate({ ...base, agentId: "ag_2" })).not.toBe(first);
    first.open();
    expect(fake.latest().url).toContain("agentName=Ava&mode=chat");
  });
});

describe("useChatTransport", () => {
  it("shares one transport between components and never connects by mounting", () => {
    const a = renderHook(() => useChatTransport({ ...base, agentName: "Ava" }));
    const b = renderHook(() => useChatTransport({ ...base, agentName: "Other" }));
    expect(fake.sockets).toHaveLength(0);
    act(() => a.result.current.connect());
    fake.latest().accept("ses_9");
    expect(b.result.current).toMatchObject({ status: "authenticated", sessionId: "ses_9" });
    expect(fake.sockets).toHaveLength(1);
    a.unmount();
    b.unmount();
    expect(fake.latest().readyState).toBe(1);
  });

  it("without an agent reads an empty session whose actions do nothing", async () => {
    const { result } = renderHook(() => useChatTransport({ ...base, agentId: "" }));
    expect(result.current).toMatchObject({ status: "disconnected", messages: [] });
    act(() => result.current.connect());
    expect(fake.sockets).toHaveLength(0);
    expect(await result.current.listSessions("x")).toEqual([]);
    expect(await result.current.getSession("x")).toBeNull();
  });

  it("moves on to a fresh transport after the registry releases every one", () => {
    const { result } = renderHook(() => useChatTransport(base));
    act(() => result.current.connect());
    fake.latest().accept();
    act(() => chatTransportRegistry.releaseAll());
    expect(result.current.status).toBe("disconnected");
    act(() => result.current.connect());
    expect(fake.sockets).toHaveLength(2);
  });
});

describe("useAgentChat", () => {
  it("trims what it sends, ignores blank text and derives its flags", () => {
    const { result } = renderHook(() => useAgentChat(base));
    act(() => result.current.connect());
    expect(result.current.isLoading).toBe(true);
    const socket = fake.latest();
    socket.accept();
    expect(result.current).toMatchObject({ isConnected: true, isLoading: false, isStreaming: false });

    act(() => result.current.sendMessage("   "));
    act(() => result.current.sendMessage("  hello  "));
    expect(socket.sent).toEqual([{ type: "message", text: "hello", clientMessageId: expect.any(String) }]);
    expect(result.current.messages.map((m) => m.content)).toEqual(["hello"]);

    socket.receive({ type: "message", messageId: "m1", text: "Hi" });
    expect(result.current.isStreaming).toBe(true);
    socket.receive({ type: "done" });
    expect(result.current.isStreaming).toBe(false);
  });

  it("keeps its identity while nothing it shows changes", () => {
    const { result, rerender } = renderHook(() => useAgentChat({ ...base }));
    const first = result.current;
    rerender();
    expect(result.current).toBe(first);
  });
});

describe("warm-up", () => {
  const getToken = async () => "tok";
  const connection = { chatServiceUrl: base.chatServiceUrl, getToken, clientType: "desktop" };
  let seen: AgentChatSession | null = null;
  function Screen({ agentId, agentName }: { agentId: string; agentName: string }) {
    useWarmupTarget(agentId, agentName);
    seen = useWarmAgentChat({ ...connection, agentId, agentName });
    return null;
  }
  function Warm({ children }: { children?: React.ReactNode }) {
    return (
      <ChatWarmupProvider {...connection} initialAgentId="ag_1">
        {children}
      </ChatWarmupProvider>
    );
  }
  const socketAgents = () => fake.sockets.map((s) => new URL(s.url).searchParams.get("agentId"));
  const settle = () => act(async () => {});

  it("connects the last agent at once and hands its session to that agent's screen", async () => {
    render(
      <Warm>
        <Screen agentId="ag_1" agentName="Ava" />
      </Warm>,
    );
    await settle();
    expect(socketAgents()).toEqual(["ag_1"]);
    fake.latest().accept("ses_warm");
    expect(seen).toMatchObject({ isConnected: true, sessionId: "ses_warm" });
  });

  it("a screen makes its agent the target; the earlier warm session stays connected", async () => {
    const view = render(<Warm />);
    await settle();
    fake.latest().accept();
    view.rerender(
      <Warm>
        <Screen agentId="ag_2" agentName="Bo" />
      </Warm>,
    );
    await settle();
    expect(socketAgents()).toEqual(["ag_1", "ag_2"]);
    expect(fake.sockets[0].readyState).toBe(1);
    fake.latest().accept();
    expect(seen?.isConnected).toBe(true);
  });

  it("outside a provider a screen connects its own session", async () => {
    render(<Screen agentId="ag_7" agentName="Solo" />);
    await settle();
    expect(socketAgents()).toEqual(["ag_7"]);
    fake.latest().accept();
    expect(seen?.isConnected).toBe(true);
  });
});

describe("last agent per organisation", () => {
  it("remembers, forgets and ignores a missing organisation", () => {
    const getItem = vi.spyOn(Storage.prototype, "getItem");
    expect(getLastAgentId(null)).toBeNull();
    expect(getItem).not.toHaveBeenCalled();
    setLastAgentId("org_1", "ag_1");
    expect(localStorage.getItem("zelm.desktop.lastAgentId:org_1")).toBe("ag_1");
    expect(getLastAgentId("org_1")).toBe("ag_1");
    expect(getLastAgentId("org_2")).toBeNull();
    setLastAgentId("org_1", "");
    expect(getLastAgentId("org_1")).toBeNull();
    setLastAgentId(null, "ag_x");
    expect(localStorage.length).toBe(0);
  });

  it("reads a storage failure as no agent and ignores a failed write", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    expect(getLastAgentId("org_1")).toBeNull();
    expect(() => setLastAgentId("org_1", "ag_1")).not.toThrow();
    vi.restoreAllMocks();
  });
});
