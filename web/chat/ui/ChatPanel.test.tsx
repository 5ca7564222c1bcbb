import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ChatPanel } from "./ChatPanel";
import type { ChatConnectionState } from "./describeConnectionStatus";

describe("the empty conversation", () => {
  it.each<[string, ChatConnectionState, string, string]>([
    ["an agent whose runtime has not connected", { wsConnected: true, daemonConnected: false, error: null }, "Waiting for your agent to connect", "You can chat once it is online"],
    ["an agent not yet heard of", { wsConnected: true, daemonConnected: null, error: null }, "Waiting for your agent to connect", "You can chat once it is online"],
    ["a connected agent", { wsConnected: true, daemonConnected: true, error: null }, "Send a message to get started", "Your agent is ready to chat"],
  ])("of %s says so", (_name, status, title, subtitle) => {
    render(<ChatPanel title="Orbit" status={status} messages={[]} isStreaming={false} onSend={vi.fn()} inputDisabled={status.daemonConnected !== true} unreadCount={0} />);
    expect(screen.getByText(title)).toBeInTheDocument();
    expect(screen.getByText(subtitle)).toBeInTheDocument();
    if (status.daemonConnected !== true) expect(screen.queryByText("Your agent is ready to chat")).toBeNull();
  });
});
