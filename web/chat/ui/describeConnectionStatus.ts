// What the chat header says about the connection.

export interface ChatConnectionState {
  wsConnected: boolean;
  daemonConnected: boolean | null;
  error: string | null;
  isLoading?: boolean;
}

export type ConnectionIndicator = "spinner" | "online" | "offline";

export function describeConnectionStatus(state: ChatConnectionState): { indicator: ConnectionIndicator; text: string } {
  if (state.isLoading) return { indicator: "spinner", text: "Connecting..." };
  if (state.wsConnected) {
    if (state.daemonConnected === null) return { indicator: "spinner", text: "Connecting..." };
    if (state.daemonConnected === false) return { indicator: "spinner", text: "Waiting for agent..." };
    return { indicator: "online", text: "Online" };
  }
  return { indicator: "offline", text: state.error || "Disconnected" };
}
