import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { DesktopChatWarmup } from "./DesktopChatWarmup";
import { setLastAgentId } from "./lastAgent";
import { chatTransportRegistry } from "./registry";
import { installFakeWebSocket } from "./testing/fakeWebSocket";
import { useWarmAgentChat } from "./warmup";

const auth = vi.hoisted(() => ({ orgId: null as string | null }));
vi.mock("../app/auth", () => ({
  useAuth: () => ({ isLoaded: true, isSignedIn: true, orgId: auth.orgId, getToken: async () => "tok" }),
}));

let fake: ReturnType<typeof installFakeWebSocket>;
const socketAgents = () => fake.sockets.map((s) => new URL(s.url).searchParams.get("agentId"));

beforeEach(() => {
  fake = installFakeWebSocket();
});
afterEach(() => {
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

    act(() => chatTransportRegistry.releaseAll());
    auth.orgId = "org_2";
    view.rerender(<DesktopChatWarmup />);
    await act(async () => {});
    expect(socketAgents()).toEqual(["ag_1", "ag_2"]);
  });
});
