import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { ApiContext, type ApiGroups } from "../api";
import { getChatServiceUrl } from "../config";
import { DesktopChatBridge } from "./DesktopChatBridge";
import { toastStore } from "./notifications/toastStore";
import { chatTransportRegistry } from "./registry";
import { chatUiStore } from "./store";
import { installFakeWebSocket } from "./testing/fakeWebSocket";

const auth = vi.hoisted(() => {
  const state = { orgId: "org_1" as string | null, getToken: async () => "tok" };
  return { ...state, stableGetToken: () => state.getToken() };
});
vi.mock("../auth", () => ({
  useAuth: () => ({ isLoaded: true, isSignedIn: true, orgId: auth.orgId, getToken: auth.getToken }),
  useStableGetToken: () => auth.stableGetToken,
}));

const rosters: Record<string, { agentId: string; name: string; status: string; avatarUrl?: string }[] | "fail"> = {
  org_1: [
    { agentId: "ag_1", name: "Ava", status: "running", avatarUrl: "https://img/ava.png" },
    { agentId: "ag_2", name: "Bo", status: "running" },
  ],
  org_2: [{ agentId: "ag_9", name: "Nina", status: "running" }],
  org_3: "fail",
  org_4: [
    { agentId: "team/ava", name: "Ava", status: "running" },
    { agentId: "team%2Fbo", name: "Bo", status: "running" },
  ],
};

const api = {
  agents: {
    getAgents: async () => {
      const roster = rosters[auth.orgId ?? ""];
      return roster === "fail" ? { ok: false, error: "Server error", status: 500 } : { ok: true, data: { agents: roster } };
    },
    getOnlineAgents: async () => ({ ok: true, data: { agents: ["ag_2"] } }),
  },
} as unknown as ApiGroups;

function Location() {
  return <p data-testid="path">{useLocation().pathname}</p>;
}

function mountBridge() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const tree = () => (
    <QueryClientProvider client={client}>
      <ApiContext.Provider value={api}>
        <MemoryRouter initialEntries={["/home"]}>
          <DesktopChatBridge />
          <Location />
        </MemoryRouter>
      </ApiContext.Provider>
    </QueryClientProvider>
  );
  const view = render(tree());
  return { ...view, rerenderTree: () => view.rerender(tree()), client };
}

const conversationIds = () => Object.keys(chatUiStore.getSnapshot().conversations).sort();

let fake: ReturnType<typeof installFakeWebSocket>;
beforeEach(() => {
  auth.orgId = "org_1";
  fake = installFakeWebSocket();
});
afterEach(() => {
  chatTransportRegistry.releaseAll();
  chatUiStore.reset();
  toastStore.clear();
  vi.unstubAllGlobals();
});

describe("DesktopChatBridge", () => {
  it("adds a conversation per roster agent and keeps the roster with who is online", async () => {
    mountBridge();
    await waitFor(() => expect(conversationIds()).toEqual(["agent:ag_1", "agent:ag_2"]));
    expect(chatUiStore.getSnapshot().conversations["agent:ag_1"]).toEqual({
      kind: "agent",
      conversationId: "agent:ag_1",
      agentId: "ag_1",
      agentName: "Ava",
    });
    await waitFor(() =>
      expect(chatUiStore.getSnapshot().agents).toEqual([
        { agentId: "ag_1", agentName: "Ava", avatar: "https://img/ava.png", online: false },
        { agentId: "ag_2", agentName: "Bo", avatar: undefined, online: true },
      ]),
    );
  });

  it("empties the store when the organisation changes and fills it from the new roster; a failed roster adds nothing", async () => {
    const bridge = mountBridge();
    await waitFor(() => expect(conversationIds()).toHaveLength(2));
    chatUiStore.setUnread("agent:ag_1", 4);

    auth.orgId = "org_2";
    bridge.rerenderTree();
    await waitFor(() => expect(conversationIds()).toEqual(["agent:ag_9"]));
    expect(chatUiStore.getSnapshot().conversations["agent:ag_9"].unreadCount).toBeUndefined();

    auth.orgId = "org_3";
    bridge.rerenderTree();
    await waitFor(() => expect(bridge.client.getQueryState(["agents", "roster", "org_3"])?.status).toBe("error"));
    expect(conversationIds()).toEqual([]);
  });

  it("a toast opens the agent's page, and that agent's later replies are announced again", async () => {
    mountBridge();
    await waitFor(() => expect(conversationIds()).toHaveLength(2));
    const transport = chatTransportRegistry.getOrCreate({ chatServiceUrl: getChatServiceUrl(), agentId: "ag_1", getToken: auth.getToken });
    await act(async () => transport.open());
    const socket = fake.latest();
    socket.accept();

    socket.streamReply("m1", "Your report is ready.");
    fireEvent.click(screen.getByText("Your report is ready."));
    expect(screen.getByTestId("path")).toHaveTextContent("/agents/ag_1");
    expect(screen.queryByRole("status")).toBeNull();

    socket.streamReply("m2", "One more thing.");
    expect(screen.getByRole("status")).toHaveTextContent("One more thing.");
  });

  it.each([
    ["a slash", "team/ava", "/agents/team%2Fava"],
    ["an encoded slash", "team%2Fbo", "/agents/team%252Fbo"],
  ])("a toast of an agent whose id holds %s opens that agent's page", async (_, agentId, page) => {
    auth.orgId = "org_4";
    mountBridge();
    await waitFor(() => expect(conversationIds()).toHaveLength(2));
    const transport = chatTransportRegistry.getOrCreate({ chatServiceUrl: getChatServiceUrl(), agentId, getToken: auth.getToken });
    await act(async () => transport.open());
    const socket = fake.latest();
    socket.accept();

    socket.streamReply("m1", "Done.");
    fireEvent.click(screen.getByText("Done."));
    expect(screen.getByTestId("path").textContent).toBe(page);
  });
});
