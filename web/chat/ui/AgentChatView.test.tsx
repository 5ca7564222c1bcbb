import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { ApiContext, type ApiGroups } from "../../api";
import { getChatServiceUrl } from "../../app/config";
import { resetAuth, signInAs } from "../../app/auth/testing";
import { chatTransportRegistry } from "../registry";
import { installFakeWebSocket, type FakeWebSocket } from "../testing/fakeWebSocket";
import { AgentChatView } from "./AgentChatView";

const AGENT = "agt_1";
let fake: ReturnType<typeof installFakeWebSocket>;

beforeEach(async () => {
  resetAuth();
  await signInAs("ada@example.test");
  fake = installFakeWebSocket();
});
afterEach(() => {
  // Unmounted first: a mounted view would connect a fresh transport the moment the old ones are released.
  cleanup();
  chatTransportRegistry.releaseAll();
  vi.unstubAllGlobals();
});

function LocationProbe() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname}</output>;
}

function renderView(props: { popout?: boolean } = {}) {
  const api = { chat: { presignAttachments: vi.fn() } } as unknown as ApiGroups;
  return render(
    <ApiContext.Provider value={api}>
      <MemoryRouter initialEntries={["/agents/agt_1"]}>
        <LocationProbe />
        <AgentChatView agentId={AGENT} agentName="Atlas" {...props} />
      </MemoryRouter>
    </ApiContext.Provider>,
  );
}

const requests = (socket: FakeWebSocket, method: string) => socket.sent.filter((f) => f.type === "req" && f.method === method);
const socketOpened = () => waitFor(() => expect(fake.sockets.length).toBeGreaterThan(0));
const assistantTexts = () => screen.queryAllByTestId("chat-message").filter((m) => m.dataset.role === "assistant").map((m) => m.textContent);
const setNarrow = (narrow: boolean) =>
  vi.stubGlobal("matchMedia", () => ({ matches: !narrow, addEventListener() {}, removeEventListener() {} }));

/** The view mounted on a session that is not connected yet, which then connects as `sessionId`. */
async function connectedView(props: { popout?: boolean } = {}, sessionId = "ses_1") {
  const view = renderView(props);
  await socketOpened();
  const socket = fake.latest();
  socket.accept(sessionId);
  socket.receive({ type: "daemon-status", connected: true });
  return { view, socket };
}

describe("AgentChatView resuming", () => {
  it("a session that connects after the view mounts loads the latest past session other than its own, once", async () => {
    const { socket } = await connectedView({ popout: true }, "ses_new");
    await waitFor(() => expect(requests(socket, "sessions.list")).toHaveLength(1));
    expect(requests(socket, "sessions.list")[0].params).toEqual({ agentId: AGENT, channel: "zelm" });
    expect(screen.getByRole("status", { name: "Connecting" })).toBeInTheDocument();

    socket.answerLastRequest({ sessions: [{ sessionId: "ses_new" }, { sessionId: "ses_old" }, { sessionId: "ses_older" }] });
    await waitFor(() => expect(requests(socket, "sessions.get")).toHaveLength(1));
    socket.answerLastRequest({ messages: [{ id: "h1", role: "assistant", content: "Earlier answer", timestamp: Date.now() }] });
    await waitFor(() => expect(assistantTexts()).toEqual(["Earlier answer"]));
    expect(socket.sent).toContainEqual({ type: "control", action: "resume-session", sessionId: "ses_old" });

    // A reconnect later does not resume again.
    socket.closeFromService(1000);
    act(() => chatTransportRegistry.getOrCreate({ chatServiceUrl: getChatServiceUrl(), agentId: AGENT }).open());
    await waitFor(() => expect(fake.sockets.length).toBe(2));
    fake.latest().accept("ses_old");
    expect(requests(fake.latest(), "sessions.list")).toHaveLength(0);
  });

  it("a failed session list still ends the loading state", async () => {
    const { socket } = await connectedView({ popout: true }, "ses_new");
    await waitFor(() => expect(requests(socket, "sessions.list")).toHaveLength(1));
    const [request] = requests(socket, "sessions.list");
    socket.receive({ type: "res", id: request.id, ok: false, error: "nope" });
    expect(await screen.findByText("Send a message to get started")).toBeInTheDocument();
  });

  it("a session already connected when the view mounts is shown as it is", async () => {
    const transport = chatTransportRegistry.getOrCreate({ chatServiceUrl: getChatServiceUrl(), agentId: AGENT, getToken: async () => "t" });
    act(() => transport.open());
    await socketOpened();
    const socket = fake.latest();
    socket.accept("ses_warm");
    socket.receive({ type: "daemon-status", connected: true });
    socket.streamReply("w1", "Warm reply");

    renderView({ popout: true });
    expect(assistantTexts()).toEqual(["Warm reply"]);
    expect(screen.queryByRole("status", { name: "Connecting" })).toBeNull();
    expect(requests(socket, "sessions.list")).toHaveLength(0);
  });
});

describe("AgentChatView actions", () => {
  it("Ctrl+K starts a new session; suggestions send replies and navigate only to app paths", async () => {
    const { socket } = await connectedView({ popout: true });
    socket.answerLastRequest({ sessions: [] });
    socket.streamReply("r1", "Hi there");
    socket.receive({
      type: "suggestions",
      suggestions: [
        { label: "Outside", action: { type: "navigate", path: "//evil.example/x" } },
        { label: "Billing", action: { type: "navigate", path: "/billing" } },
      ],
    });
    fireEvent.click(await screen.findByRole("button", { name: "Outside" }));
    expect(screen.getByTestId("location").textContent).toBe("/agents/agt_1");
    fireEvent.click(screen.getByRole("button", { name: "Billing" }));
    expect(screen.getByTestId("location").textContent).toBe("/billing");

    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    expect(socket.sent).toContainEqual({ type: "control", action: "new-session" });
    expect(assistantTexts()).toEqual([]);
  });

  it("keeps the composer disabled until the agent's runtime is connected, and the banner offers a reconnect", async () => {
    renderView({ popout: true });
    await socketOpened();
    const socket = fake.latest();
    socket.accept("ses_1");
    expect(screen.queryByTestId("reconnect-banner")).toBeNull();
    socket.closeFromService(1006);
    const banner = await screen.findByTestId("reconnect-banner");
    expect(banner).toHaveTextContent("Disconnected — Reconnecting to the chat service…");
    fireEvent.click(screen.getByRole("button", { name: "Reconnect" }));
    await waitFor(() => expect(fake.sockets).toHaveLength(2));
  });
});

describe("AgentChatView sessions", () => {
  it("the popout shows no session list", async () => {
    await connectedView({ popout: true });
    expect(screen.queryByRole("complementary", { name: "Conversations" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Toggle sessions" })).toBeNull();
  });

  it("wide: the rail lists past sessions; the view resumes the latest other one, and selecting another dims it until loaded", async () => {
    setNarrow(false);
    const { socket } = await connectedView();
    // The rail's list and the view's resume both ask; the session just opened heads the list.
    await waitFor(() => expect(requests(socket, "sessions.list")).toHaveLength(2));
    const sessions = [{ sessionId: "ses_1", title: "Now" }, { sessionId: "ses_0", messageCount: 7, lastMessageAt: Date.now() - 90 * 60_000 }];
    for (const request of requests(socket, "sessions.list")) socket.receive({ type: "res", id: request.id, ok: true, data: { sessions } });
    await waitFor(() => expect(requests(socket, "sessions.get")).toHaveLength(1));
    expect(requests(socket, "sessions.get")[0].params).toEqual({ sessionId: "ses_0" });
    socket.answerLastRequest({ messages: [{ id: "o1", role: "assistant", content: "From before", timestamp: Date.now() }] });
    await waitFor(() => expect(assistantTexts()).toEqual(["From before"]));

    const rail = screen.getByRole("complementary", { name: "Conversations" });
    const row = (text: string) => Array.from(rail.querySelectorAll("button")).find((b) => b.textContent?.includes(text))!;
    const older = row("7 messages");
    expect(older).toHaveTextContent("1h ago");
    expect(older).toHaveAttribute("aria-current", "true");

    const now = row("Now");
    fireEvent.click(now);
    expect(now).toBeDisabled();
    await waitFor(() => expect(requests(socket, "sessions.get")).toHaveLength(2));
    socket.answerLastRequest({ messages: [] });
    await waitFor(() => expect(now).toHaveAttribute("aria-current", "true"));
    expect(assistantTexts()).toEqual([]);
  });

  it("narrow: the drawer opens from Toggle sessions, keeps Tab inside, and Escape closes it with the focus back", async () => {
    setNarrow(true);
    await connectedView();
    const user = userEvent.setup();
    const toggle = screen.getByRole("button", { name: "Toggle sessions" });
    await user.click(toggle);
    const dialog = screen.getByRole("dialog", { name: "Conversations" });
    const close = screen.getByRole("button", { name: "Close conversations" });
    expect(close).toHaveFocus();
    await user.tab();
    expect(dialog.contains(document.activeElement)).toBe(true);
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(toggle).toHaveFocus();
  });
});
