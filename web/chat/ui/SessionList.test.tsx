import { cleanup, render, screen, waitFor } from "@testing-library/react";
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
