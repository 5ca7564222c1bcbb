import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";

import { agentsKeys, ApiContext, type ApiGroups } from "../../api";
import { chatTransportRegistry } from "../registry";
import { installFakeWebSocket } from "../testing/fakeWebSocket";
import { PopoutChatPage } from "./PopoutChatPage";

afterEach(() => {
  cleanup();
  chatTransportRegistry.releaseAll();
  vi.unstubAllGlobals();
});

/** The page as the route table mounts it, handed the id its address names. */
function renderFor(agentId: string | undefined, getAgent: (id: string) => Promise<unknown>) {
  installFakeWebSocket();
  const api = { agents: { getAgent }, chat: { presignAttachments: vi.fn() } } as unknown as ApiGroups;
  const client = new QueryClient();
  render(
    <QueryClientProvider client={client}>
      <ApiContext.Provider value={api}>
        <MemoryRouter initialEntries={["/chat/"]}>
          <Routes>
            <Route path="/chat/" element={<PopoutChatPage agentId={agentId} popout />} />
            <Route path="/agents" element={<p>agents page</p>} />
          </Routes>
        </MemoryRouter>
      </ApiContext.Provider>
    </QueryClientProvider>,
  );
  return client;
}

describe("PopoutChatPage", () => {
  it("shows the agent's name once loaded, and no session list", async () => {
    const getAgent = vi.fn(async () => ({ ok: true, data: { agentId: "a1", name: "Atlas", status: "running" } }));
    renderFor("a1", getAgent);
    expect(screen.getByRole("heading", { name: "Agent" })).toBeInTheDocument();
    expect(await screen.findByRole("heading", { name: "Atlas" })).toBeInTheDocument();
    expect(getAgent).toHaveBeenCalledWith("a1");
    expect(screen.queryByRole("button", { name: "Toggle sessions" })).toBeNull();
    expect(screen.queryByRole("complementary", { name: "Conversations" })).toBeNull();
  });

  it.each([
    { name: "a failed load", answer: { ok: false, error: "Server unavailable", status: 503 } },
    { name: "another agent's record", answer: { ok: true, data: { agentId: "a2", name: "Juniper", status: "running" } } },
  ])("$name keeps the chat under the placeholder name", async ({ answer }) => {
    const getAgent = vi.fn(async () => answer);
    const client = renderFor("a1", getAgent);
    await waitFor(() => expect(client.getQueryState(agentsKeys.detail("a1"))?.status).toBe("error"));
    // The page hears of the settled query on the query library's next task.
    await act(() => new Promise((settle) => setTimeout(settle, 0)));
    expect(screen.getByRole("heading", { name: "Agent" })).toBeInTheDocument();
    expect(screen.queryByText(/Juniper/)).toBeNull();
    expect(screen.queryByText("Agent not found")).toBeNull();
  });

  it("an agent the platform does not know shows that it was not found, and no chat", async () => {
    const getAgent = vi.fn(async () => ({ ok: false, error: "Agent not found", status: 404 }));
    renderFor("nobody", getAgent);
    expect(await screen.findByRole("heading", { name: "Agent not found" })).toBeInTheDocument();
    expect(screen.queryByTestId("agent-chat-view")).toBeNull();
    expect(screen.getByRole("main")).toBeInTheDocument();
  });

  it("without an agent id it goes to the agents page", () => {
    renderFor(undefined, vi.fn());
    expect(screen.getByText("agents page")).toBeInTheDocument();
  });
});
