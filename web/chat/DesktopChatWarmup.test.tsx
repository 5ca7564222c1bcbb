import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { DesktopChatWarmup } from "./DesktopChatWarmup";
import { setLastAgentId } from "./lastAgent";
import { chatTransportRegistry } from "./registry";
import { installFakeWebSocket } from "./testing/fakeWebSocket";
import { useWarmAgentChat } from "./warmup";

const auth = vi.hoisted(() => ({ orgId: null as string | null, getToken: async () => "tok" }));
vi.mock("../auth", () => ({
  useAuth: () => ({ isLoaded: true, isSignedIn: true, orgId: auth.orgId, getToken: auth.getToken }),
  useStableGetToken: () => auth.getToken,
}));

let fake: ReturnType<typeof installFakeWebSocket>;
const socketAgents = () => fake.sockets.map((s) => new URL(s.url).searchParams.get("agentId"));

beforeEach(() => {
  fake = installFakeWebSocket();
});
afterEach(() => {
  // Unmounted first: a mounted warm-up connects a fresh transport the moment the old ones are released.
  cleanup();
  chatTransportRegistry.releaseAll();
  vi.unstubAllGlobals();
});

describe("DesktopChatWarmup", () => {
  it("warms nothing in the personal account, where a screen connects its own session", async () => {
    auth.orgId = null;
    setLastAgentId("org_1", "ag_1");
    function Screen() {
      useWarmAgentChat({ chatServiceUrl: "http://chat.test", agentId: "ag_5", getToken: async () => "tok" });
      return null;
    }
    render(
      <DesktopChatWarmup>
        <Screen />
      </DesktopChatWarmup>,
    );
    await act(async () => {});
    expect(socketAgents()).toEqual(["ag_5"]);
  });

  it("starts from the last agent of the active organisation, and again after a switch", async () => {
    setLastAgentId("org_1", "ag_1");
    setLastAgentId("org_2", "ag_2");
    auth.orgId = "org_1";
    const view = render(<DesktopChatWarmup />);
    await act(async () => {});
    expect(socketAgents()).toEqual(["ag_1"]);
    expect(new URL(fake.latest().url).searchParams.get("client")).toBe("desktop");

    // As in the app: the layout renders the new organisation, then the identity watcher releases every transport.
    auth.orgId = "org_2";
    view.rerender(<DesktopChatWarmup />);
    act(() => chatTransportRegistry.releaseAll());
    await act(async () => {});
    expect(socketAgents().slice(0, 2)).toEqual(["ag_1", "ag_2"]);
    expect(socketAgents().at(-1)).toBe("ag_2");
    expect(fake.latest().readyState).toBe(0);
  });

  it("reconnects the warm session when another user of the same organisation signs in", async () => {
    setLastAgentId("org_1", "ag_1");
    auth.orgId = "org_1";
    const view = render(<DesktopChatWarmup />);
    await act(async () => {});
    fake.latest().accept("ses_1");

    // The identity watcher releases every transport; the organisation, and so the provider, stays.
    act(() => chatTransportRegistry.releaseAll());
    view.rerender(<DesktopChatWarmup />);
    await act(async () => {});
    expect(socketAgents()).toEqual(["ag_1", "ag_1"]);
    fake.latest().accept("ses_2");
  });
});
