// What the chat header says about the connection.

export interface ChatConnectionState {
  wsConnected: boolean;
  daemonConnected: boolean | null;
  error: string | null;
  isLoading?: boolean;
  /** Down, and on its way back by itself; otherwise only Reconnect brings it back. */
  isReconnecting?: boolean;
  /** The agent's record says it is stopped; only a live runtime report says otherwise. */
  agentStopped?: boolean;
}

export type ConnectionIndicator = "spinner" | "online" | "offline" | "stopped";

export function describeConnectionStatus(state: ChatConnectionState): { indicator: ConnectionIndicator; text: string } {
  if (state.isLoading) return { indicator: "spinner", text: "Connecting..." };
  if (state.wsConnected) {
    if (state.daemonConnected !== true && state.agentStopped) return { indicator: "stopped", text: "Agent stopped" };
    if (state.daemonConnected === null) return { indicator: "spinner", text: "Connecting..." };
    if (state.daemonConnected === false) return { indicator: "spinner", text: "Waiting for agent..." };
    return { indicator: "online", text: "Online" };
  }
  return { indicator: "offline", text: state.error || "Disconnected" };
}
