// Opens an agent's console in a host window of its own, or raises the one
// already open. The console page is remote: the host grants windows labelled
// "console-*" no command, so the token in its URL is all it gets.
import { createWebviewWindow, showAndFocusWindow, windowExists } from "../../native";
import { consoleUrl, consoleWindowLabel } from "./consoleLabels";

export const CONSOLE_OPEN_FAILED = "Failed to open console window.";
export const CONSOLE_TOKEN_FAILED = "Failed to obtain authentication token.";

export interface OpenConsoleRequest {
  agentId: string;
  agentName: string;
  consoleDomain: string;
  getToken: () => Promise<string | null | undefined>;
}

/** "ok", or the message to show. */
export async function openConsoleWindow({ agentId, agentName, consoleDomain, getToken }: OpenConsoleRequest): Promise<string> {
  const label = consoleWindowLabel(agentId);
  if (label === null) return CONSOLE_OPEN_FAILED;
  try {
    if (await windowExists(label)) {
      // The open window keeps the token it was created with.
      await showAndFocusWindow(label);
      return "ok";
    }
    const token = await getToken();
    if (!token) return CONSOLE_TOKEN_FAILED;
    const url = consoleUrl(agentId, consoleDomain, token);
    if (url === null) return CONSOLE_OPEN_FAILED;
    await createWebviewWindow({
      label,
      url,
      title: `Console — ${agentName}`,
      width: 1100,
      height: 750,
      minWidth: 600,
      minHeight: 400,
    });
    return "ok";
  } catch {
    return CONSOLE_OPEN_FAILED;
  }
}
