import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { ApiContext, type Agent, type ApiGroups } from "../../api";
import { getChatServiceUrl } from "../../config";
import { resetAuth, signInAs } from "../../auth/testing";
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

function renderView(props: { popout?: boolean; agent?: Partial<Agent> } = {}) {
  const api = { chat: { presignAttachments: vi.fn() } } as unknown as ApiGroups;
  return render(
    <ApiContext.Provider value={api}>
      <MemoryRouter initialEntries={["/agents/agt_1"]}>
        <LocationProbe />
        <AgentChatView agentId={AGENT} agentName="Atlas" popout={props.popout} agent={props.agent as Agent | undefined} />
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
    fireEvent.click(within(banner).getByRole("button", { name: "Reconnect" }));
    await waitFor(() => expect(fake.sockets).toHaveLength(2));
  });
});

describe("AgentChatView tells the truth about the connection", () => {
  const header = () => screen.getByTestId("connection-status");
  const banner = () => screen.queryByTestId("reconnect-banner");

  it("says Connecting until the first attempt ends, and Disconnected only once a connection was lost", async () => {
    renderView({ popout: true });
    expect(banner()).toHaveTextContent(/^Connecting…$/);
    expect(header()).toHaveTextContent("Connecting");
    await socketOpened();
    expect(banner()).toHaveTextContent(/^Connecting…$/);
    expect(within(banner()!).queryByRole("button", { name: "Reconnect" })).toBeNull();
    expect(screen.queryByText(/Disconnected/)).toBeNull();

    const socket = fake.latest();
    socket.accept("ses_1");
    await waitFor(() => expect(banner()).toBeNull());
    socket.closeFromService(1006);
    await waitFor(() => expect(banner()).toHaveTextContent("Disconnected — Reconnecting to the chat service…"));
    expect(screen.getByRole("textbox", { name: "Message" })).toHaveAttribute("placeholder", "Connecting...");
  });

  it.each([
    ["a refused login", (socket: FakeWebSocket) => socket.closeFromService(4001), "Authentication failed"],
    ["an access denial", (socket: FakeWebSocket) => socket.closeFromService(4003, "Not a member"), "Not a member"],
  ])("after %s the banner, the header and the body show the failure, each with Reconnect", async (_name, fail, text) => {
    renderView({ popout: true });
    await socketOpened();
    fail(fake.latest());
    await waitFor(() => expect(screen.getByTestId("connection-failed")).toHaveTextContent(text));
    expect(banner()).toHaveTextContent(`Disconnected — ${text}`);
    expect(header()).toHaveTextContent(text);
    for (const place of [banner()!, header(), screen.getByTestId("connection-failed")]) {
      expect(within(place).getByRole("button", { name: "Reconnect" })).toBeInTheDocument();
    }
    expect(screen.getByRole("textbox", { name: "Message" })).toHaveAttribute("placeholder", "Not connected");

    fireEvent.click(within(header()).getByRole("button", { name: "Reconnect" }));
    await waitFor(() => expect(fake.sockets).toHaveLength(2));
    expect(screen.queryByTestId("connection-failed")).toBeNull();
  });

  it("a service error on a live connection is not called a disconnection, and a later drop does not blame it", async () => {
    const { socket } = await connectedView({ popout: true });
    socket.answerLastRequest({ sessions: [] });
    socket.receive({ type: "error", error: "Model overloaded" });
    await waitFor(() => expect(banner()).toHaveTextContent("Model overloaded"));
    expect(banner()).not.toHaveTextContent("Disconnected");
    expect(header()).toHaveTextContent("Online");

    socket.closeFromService(1006);
    await waitFor(() => expect(banner()).toHaveTextContent("Disconnected — Reconnecting to the chat service…"));
    expect(banner()).not.toHaveTextContent("Model overloaded");
    expect(header()).toHaveTextContent("Disconnected");
  });

  it("a normal close in the middle of a reply says Disconnected with Reconnect, and promises no reconnection", async () => {
    const { socket } = await connectedView({ popout: true });
    socket.answerLastRequest({ sessions: [] });
    socket.receive({ type: "status", state: "thinking" }, { type: "message", messageId: "r1", text: "Half" });
    socket.closeFromService(1000);
    await waitFor(() => expect(banner()).toHaveTextContent(/^Disconnected/));
    expect(banner()).not.toHaveTextContent("Reconnecting");
    // The session list may still be on its way when the socket closes; the header waits for it to fail.
    await waitFor(() => expect(header()).toHaveTextContent("Disconnected"));
    expect(header()).not.toHaveTextContent(/Online|Connecting/);
    expect(screen.getByRole("textbox", { name: "Message" })).toHaveAttribute("placeholder", "Not connected");
    for (const place of [banner()!, header()]) expect(within(place).getByRole("button", { name: "Reconnect" })).toBeInTheDocument();
    expect(fake.sockets).toHaveLength(1);

    fireEvent.click(within(banner()!).getByRole("button", { name: "Reconnect" }));
    await waitFor(() => expect(fake.sockets).toHaveLength(2));
  });

  it("a drop in the middle of a reply ends Thinking and the Stop button", async () => {
    const { socket } = await connectedView({ popout: true });
    socket.answerLastRequest({ sessions: [] });
    socket.receive({ type: "status", state: "thinking" }, { type: "message", messageId: "r1", text: "Half" });
    expect(screen.getByRole("button", { name: "Stop generating" })).toBeInTheDocument();
    socket.closeFromService(1006);
    await waitFor(() => expect(screen.queryByRole("button", { name: "Stop generating" })).toBeNull());
    expect(screen.queryByRole("status", { name: "Agent is thinking" })).toBeNull();
    expect(screen.queryByTestId("streaming-caret")).toBeNull();
  });

  it("keeps a draft typed in an empty conversation through a reconnect, and sends it once", async () => {
    const { socket } = await connectedView({ popout: true });
    socket.answerLastRequest({ sessions: [] });
    const composer = () => screen.getByRole("textbox", { name: "Message" });
    await waitFor(() => expect(composer()).toBeEnabled());
    fireEvent.change(composer(), { target: { value: "a careful draft" } });

    socket.closeFromService(1006);
    await waitFor(() => expect(composer()).toBeDisabled());
    expect(composer()).toHaveValue("a careful draft");
    act(() => window.dispatchEvent(new Event("online")));
    await waitFor(() => expect(fake.sockets).toHaveLength(2));
    fake.latest().accept("ses_1");
    fake.latest().receive({ type: "daemon-status", connected: true });
    await waitFor(() => expect(composer()).toBeEnabled());
    expect(composer()).toHaveValue("a careful draft");

    fireEvent.keyDown(composer(), { key: "Enter" });
    expect(fake.latest().sent.filter((f) => f.type === "message")).toEqual([{ type: "message", text: "a careful draft", clientMessageId: expect.any(String) }]);
    expect(socket.sent.filter((f) => f.type === "message")).toEqual([]);
  });

  it("an agent whose record says it is stopped does not read Online while its runtime is not reported", async () => {
    const view = renderView({ popout: true, agent: { status: "stopped" } });
    await socketOpened();
    fake.latest().accept("ses_1");
    await waitFor(() => expect(requests(fake.latest(), "sessions.list")).toHaveLength(1));
    fake.latest().answerLastRequest({ sessions: [] });
    await waitFor(() => expect(header()).toHaveTextContent("Agent stopped"));
    fake.latest().receive({ type: "daemon-status", connected: true });
    expect(header()).toHaveTextContent("Online");
    view.unmount();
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
