import { path } from "../api";

/**
 * The app route of an agent's page, with `search` appended; the agent list
 * when no address can name the agent (an id such as ".." that the router
 * would fold into another page).
 */
export function agentRoute(agentId: string, search = ""): string {
  const page = path`/agents/${agentId}`;
  return page.ok ? page.path + search : "/agents";
}
