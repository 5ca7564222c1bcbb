import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { canStartVoiceCall } from "../ui/callDock";
import { EMPTY_CHAT_SNAPSHOT } from "../registry";
import type { ChatTransport } from "../transport";
import type { ChatTransportSnapshot } from "../types";
import { useVoiceCall } from "./useVoiceCall";

function fakeTransport(loadSession: () => Promise<void> = async () => {}) {
  let snapshot: ChatTransportSnapshot = { ...EMPTY_CHAT_SNAPSHOT, status: "authenticated", sessionId: "ses_old" };
  const listeners = new Set<(s: ChatTransportSnapshot) => void>();
  const emit = (patch: Partial<ChatTransportSnapshot>) => {
    snapshot = { ...snapshot, ...patch };
    for (const l of [...listeners]) l(snapshot);
  };
  const transport = {
    subscribe: (l: (s: ChatTransportSnapshot) => void) => (listeners.add(l), () => listeners.delete(l)),
    getSnapshot: () => snapshot,
    newSession: vi.fn(() => emit({ sessionId: null, messages: [] })),
    loadSession: vi.fn(loadSession),
  };
  return { transport: transport as unknown as ChatTransport, fake: transport, emit };
}

const base = { chatServiceUrl: "ws://127.0.0.1:9", agentId: "agt_1", agentName: "Atlas" };

beforeEach(() => vi.useFakeTimers({ now: 1_000_000 }));
afterEach(() => vi.useRealTimers());

describe("useVoiceCall", () => {
  it("a new-session call opens on the session the service names, mirrors its messages and ends with its length", async () => {
    const { transport, fake, emit } = fakeTransport();
    const { result } = renderHook(() => useVoiceCall({ ...base, transport }));
    act(() => result.current.startCall());
    expect(fake.newSession).toHaveBeenCalledTimes(1);
    expect(result.current).toMatchObject({ callConnecting: true, callOpen: false });

    await act(async () => emit({ sessionId: "ses_new" }));
    expect(result.current).toMatchObject({ callConnecting: false, callOpen: true, callSessionId: "ses_new", isStreaming: false });
    act(() => emit({ agentState: "thinking", messages: [{ id: "m1", role: "user", content: "hi", timestamp: 1 }] }));
    expect(result.current.messages).toHaveLength(1);
    expect(result.current.isStreaming).toBe(true);

    act(() => vi.advanceTimersByTime(75_000));
    act(() => result.current.endCall());
    expect(result.current).toMatchObject({ callOpen: false, lastCall: { sessionId: "ses_new", durationMs: 75_000 }, messages: undefined });

    act(() => result.current.returnToVoice());
    expect(fake.loadSession).toHaveBeenCalledWith("ses_new");
    expect(result.current).toMatchObject({ callOpen: true, callSessionId: "ses_new", lastCall: null });
  });

  it("a failed call leaves no way back", () => {
    const { transport } = fakeTransport();
    const { result } = renderHook(() => useVoiceCall({ ...base, transport }));
    act(() => result.current.startCall("ses_old"));
    act(() => result.current.endCall(true));
    expect(result.current).toMatchObject({ callOpen: false, lastCall: null });
  });

  it.each([
    { name: "no session within 8 s", act: () => vi.advanceTimersByTime(8_000) },
    { name: "the transport fails", act: (emit: (p: Partial<ChatTransportSnapshot>) => void) => emit({ status: "error", error: "Authentication failed" }) },
  ])("$name: the start fails with the agent's name", async ({ act: happen }) => {
    const { transport, emit } = fakeTransport();
    const onError = vi.fn();
    const { result } = renderHook(() => useVoiceCall({ ...base, transport, onError }));
    act(() => result.current.startCall());
    await act(async () => happen(emit));
    expect(onError).toHaveBeenCalledWith("Couldn't connect to Atlas to start the call.");
    expect(result.current).toMatchObject({ callConnecting: false, callOpen: false });
  });

  it("a session load that fails on a socket still connecting is handled and the call opens", async () => {
    const { transport } = fakeTransport(() => Promise.reject(new Error("WebSocket not connected")));
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    const { result } = renderHook(() => useVoiceCall({ ...base, transport }));
    act(() => result.current.startCall("ses_old"));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(10);
    });
    process.off("unhandledRejection", unhandled);
    expect(unhandled).not.toHaveBeenCalled();
    expect(result.current).toMatchObject({ callOpen: true, callSessionId: "ses_old" });
  });
});

describe("canStartVoiceCall", () => {
  it.each([
    { daemon: true, agent: undefined, can: true },
    { daemon: true, agent: { voiceConfig: null }, can: true },
    { daemon: true, agent: { voiceConfig: { enabled: true } }, can: true },
    { daemon: true, agent: { voiceConfig: { enabled: false } }, can: false },
    { daemon: false, agent: undefined, can: false },
    { daemon: null, agent: { voiceConfig: { enabled: true } }, can: false },
  ])("runtime $daemon, agent $agent → $can", ({ daemon, agent, can }) => {
    expect(canStartVoiceCall(daemon, agent as never)).toBe(can);
  });
});
