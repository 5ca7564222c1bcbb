import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { chatTransportRegistry } from "../registry";
import { installFakeWebSocket } from "../testing/fakeWebSocket";
import { SessionList, SessionRows } from "./SessionList";

const connection = { chatServiceUrl: "http://chat.test", getToken: async () => "t", clientType: "desktop" };
const descriptor = { kind: "agent" as const, conversationId: "agent:a1", agentId: "a1", agentName: "Atlas" };
let fake: ReturnType<typeof installFakeWebSocket>;

beforeEach(() => {
  fake = installFakeWebSocket();
});
afterEach(() => {
  cleanup();
  chatTransportRegistry.releaseAll();
  vi.unstubAllGlobals();
});

async function connected() {
  const transport = chatTransportRegistry.getOrCreate({ ...connection, agentId: "a1" });
  transport.open();
  await waitFor(() => expect(fake.sockets).toHaveLength(1));
  return fake.latest();
}

describe("SessionList", () => {
  it("waits in the skeleton while the session connects, then lists what the service answers", async () => {
    render(<SessionList descriptor={descriptor} agentConnection={connection} />);
    expect(screen.getByRole("status", { name: "Loading sessions" })).toBeInTheDocument();
    const socket = await connected();
    socket.accept("ses_1");
    expect(screen.getByRole("status", { name: "Loading sessions" })).toBeInTheDocument();
    socket.answerLastRequest({ sessions: [{ sessionId: "ses_1", title: "Today's plan" }] });
    expect(await screen.findByRole("button", { name: /Today's plan/ })).toBeDisabled();
  });

  it("a failure while authenticated says so; an empty answer says there are none", async () => {
    const socket = await connected();
    socket.accept("ses_1");
    const { unmount } = render(<SessionList descriptor={descriptor} agentConnection={connection} />);
    const [request] = socket.sent.filter((f) => f.type === "req");
    socket.receive({ type: "res", id: request.id, ok: false, error: "boom" });
    expect(await screen.findByText("Couldn't load past sessions.")).toBeInTheDocument();
    unmount();
    render(<SessionList descriptor={descriptor} agentConnection={connection} />);
    socket.answerLastRequest({ sessions: [] });
    expect(await screen.findByText("No past sessions yet.")).toBeInTheDocument();
  });

  it.each([
    { name: "cannot be read", answer: { ok: false, error: "Unavailable" } },
    { name: "the service no longer has", answer: { ok: true, data: null } },
  ])("a session whose history $name says so at its row, keeps the conversation on screen, and opens on Try again", async ({ answer }) => {
    const socket = await connected();
    socket.accept("ses_1");
    render(<SessionList descriptor={descriptor} agentConnection={connection} />);
    socket.answerLastRequest({ sessions: [{ sessionId: "ses_old", title: "Last week" }] });
    fireEvent.click(await screen.findByRole("button", { name: /Last week/ }));
    const [read] = socket.sent.filter((f) => f.method === "sessions.get");
    socket.receive({ type: "res", id: read.id, ...answer });
    const alert = await screen.findByRole("alert");
    expect(alert).toHaveTextContent("Couldn't open this session.");
    expect(chatTransportRegistry.getOrCreate({ ...connection, agentId: "a1" }).getSnapshot().sessionId).toBe("ses_1");

    fireEvent.click(within(alert).getByRole("button", { name: "Try again" }));
    expect(screen.queryByRole("alert")).toBeNull();
    socket.answerLastRequest({ sessionId: "ses_old", messages: [] });
    await waitFor(() => expect(screen.getByRole("button", { name: /Last week/ })).toHaveAttribute("aria-current", "true"));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("of two sessions clicked in turn, the one clicked last is opened and reported, whichever read answers last", async () => {
    const socket = await connected();
    socket.accept("ses_1");
    const onSelected = vi.fn();
    render(<SessionList descriptor={descriptor} agentConnection={connection} onSelected={onSelected} />);
    socket.answerLastRequest({ sessions: [{ sessionId: "ses_alpha", title: "Alpha" }, { sessionId: "ses_beta", title: "Beta" }] });
    fireEvent.click(await screen.findByRole("button", { name: /Alpha/ }));
    fireEvent.click(screen.getByRole("button", { name: /Beta/ }));
    const [alphaRead, betaRead] = socket.sent.filter((f) => f.method === "sessions.get");

    socket.receive({ type: "res", id: betaRead.id, ok: true, data: { sessionId: "ses_beta", messages: [] } });
    await waitFor(() => expect(screen.getByRole("button", { name: /Beta/ })).toHaveAttribute("aria-current", "true"));
    socket.receive({ type: "res", id: alphaRead.id, ok: true, data: { sessionId: "ses_alpha", messages: [] } });
    await waitFor(() => expect(screen.getByRole("button", { name: /Alpha/ })).toBeEnabled());
    expect(screen.getByRole("button", { name: /Beta/ })).toHaveAttribute("aria-current", "true");
    expect(onSelected.mock.calls).toEqual([["ses_beta"]]);
  });

  it.each([
    { name: "whose message was answered is not marked", lostAfter: false, mark: null },
    { name: "marks only the message not confirmed, not the one answered before it", lostAfter: true, mark: "1 message waiting" },
  ])("a conversation left $name", async ({ lostAfter, mark }) => {
    const socket = await connected();
    socket.accept("ses_talk");
    render(<SessionList descriptor={descriptor} agentConnection={connection} />);
    socket.answerLastRequest({ sessions: [{ sessionId: "ses_talk", title: "Our talk" }, { sessionId: "ses_old", title: "Last week" }] });
    await screen.findByRole("button", { name: /Our talk/ });
    const transport = chatTransportRegistry.getOrCreate({ ...connection, agentId: "a1" });
    transport.sendMessage("hello");
    socket.streamReply("r1", "Hello back");
    if (lostAfter) {
      transport.sendMessage("still on its way");
      socket.closeFromService(1006);
    }

    act(() => transport.newSession());
    expect(transport.waitingConversations.map((c) => c.count)).toEqual(mark ? [1] : []);
    if (mark) expect(await screen.findByRole("button", { name: /Our talk/ })).toHaveTextContent(mark);
    else expect(screen.queryByText(/waiting/)).toBeNull();
  });

  it("lists a conversation left with waiting messages as the user leaves it, marked, before the list is read again", async () => {
    const socket = await connected();
    socket.accept("ses_new");
    render(<SessionList descriptor={descriptor} agentConnection={connection} />);
    socket.answerLastRequest({ sessions: [{ sessionId: "ses_old", title: "Last week" }] });
    await screen.findByRole("button", { name: /Last week/ });
    const transport = chatTransportRegistry.getOrCreate({ ...connection, agentId: "a1" });
    // Lost on the way with its connection; the service never stored anything in ses_new.
    transport.sendMessage("still on its way");
    socket.closeFromService(1006);

    act(() => transport.newSession());
    const row = await screen.findByRole("button", { name: /still on its way/ });
    expect(row).toHaveTextContent("1 message waiting");
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      expect.stringContaining("still on its way"),
      expect.stringContaining("Last week"),
    ]);
  });

  it("without a connection it is empty at once; support conversations have no past sessions here", () => {
    render(<SessionList descriptor={descriptor} />);
    expect(screen.getByText("No past sessions yet.")).toBeInTheDocument();
    render(<SessionList descriptor={{ kind: "support", conversationId: "support:1" }} agentConnection={connection} />);
    expect(screen.getByText("No past support conversations yet.")).toBeInTheDocument();
    expect(fake.sockets).toHaveLength(0);
  });
});

describe("SessionRows", () => {
  it("puts only the rows near the view in the document, however many sessions there are", () => {
    const rows = Array.from({ length: 10_000 }, (_, i) => ({ id: `ses_${i}`, title: `Session ${i}` }));
    render(<SessionRows rows={rows} loading={false} error={null} emptyText="none" activeId="ses_0" onSelect={() => {}} />);
    const items = screen.getAllByRole("listitem");
    expect(items.length).toBeLessThan(100);
    expect(items[0]).toHaveAttribute("aria-setsize", "10000");
    expect(screen.getByRole("button", { name: /Session 0/ })).toBeDisabled();
  });
});
