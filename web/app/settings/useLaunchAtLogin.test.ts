import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useLaunchAtLogin } from "./useLaunchAtLogin";
import { deferred } from "../../api/testing/deferred";

const bridge = vi.hoisted(() => ({ isAutostartEnabled: vi.fn(), setAutostartEnabled: vi.fn() }));
vi.mock("../../native/bridge", () => bridge);

beforeEach(() => {
  bridge.isAutostartEnabled.mockReset();
  bridge.setAutostartEnabled.mockReset().mockResolvedValue(undefined);
});

describe("launch at login", () => {
  it("shows the host's state once it answers", async () => {
    bridge.isAutostartEnabled.mockResolvedValue(true);
    const { result } = renderHook(() => useLaunchAtLogin());
    expect(result.current.enabled).toBe(false);
    await waitFor(() => expect(result.current.enabled).toBe(true));
  });

  it("a change made before the first read answers is not undone by that answer", async () => {
    const read = deferred<boolean>();
    bridge.isAutostartEnabled.mockReturnValue(read.promise);
    const { result } = renderHook(() => useLaunchAtLogin());
    act(() => result.current.toggle(true));
    await act(async () => read.resolve(false));
    expect(result.current.enabled).toBe(true);
    expect(bridge.setAutostartEnabled).toHaveBeenCalledWith(true);
  });

  it("a refused change is reported and the switch goes back", async () => {
    bridge.isAutostartEnabled.mockResolvedValue(true);
    bridge.setAutostartEnabled.mockRejectedValue(new Error("denied by policy"));
    const { result } = renderHook(() => useLaunchAtLogin());
    await waitFor(() => expect(result.current.enabled).toBe(true));
    act(() => result.current.toggle(false));
    await waitFor(() => expect(result.current.error).toBe("Could not turn off launch at login: denied by policy"));
    expect(result.current.enabled).toBe(true);
  });

  it("a failed read leaves the switch off without an error", async () => {
    bridge.isAutostartEnabled.mockRejectedValue(new Error("no plugin"));
    const { result } = renderHook(() => useLaunchAtLogin());
    await act(async () => undefined);
    expect(result.current).toMatchObject({ enabled: false, error: null });
  });
});
