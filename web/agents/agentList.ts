// The ordering, filtering and labels of the agent overview pages.
import type { Agent } from "../api";

export const HOME_AGENT_COUNT = 6;

/** Agents as the platform sent them, minus records no card can show. */
export function usableAgents(list: unknown): Agent[] {
  if (!Array.isArray(list)) return [];
  return list.filter(
    (item): item is Agent =>
      typeof item === "object" &&
      item !== null &&
      typeof (item as Agent).agentId === "string" &&
      typeof (item as Agent).name === "string",
  );
}

/** Online agents first; otherwise the list's own order. */
export function onlineFirst(agents: readonly Agent[], online: ReadonlySet<string>): Agent[] {
  return [...agents.filter((a) => online.has(a.agentId)), ...agents.filter((a) => !online.has(a.agentId))];
}

export function homeAgents(agents: readonly Agent[], online: ReadonlySet<string>): { shown: Agent[]; more: boolean } {
  return { shown: onlineFirst(agents, online).slice(0, HOME_AGENT_COUNT), more: agents.length > HOME_AGENT_COUNT };
}

export function searchAgents(agents: readonly Agent[], search: string, online: ReadonlySet<string>): Agent[] {
  const needle = search.trim().toLowerCase();
  return onlineFirst(
    agents.filter((a) => a.name.toLowerCase().includes(needle)),
    online,
  );
}

/** The model id without its provider path: "openai/gpt-4o" reads "gpt-4o". */
export function shortModelName(modelId: string): string {
  return modelId.slice(modelId.lastIndexOf("/") + 1);
}

export function greeting(hour: number): string {
  if (hour < 12) return "Good morning";
  if (hour < 18) return "Good afternoon";
  return "Good evening";
}

export function formatBalance(balanceUsd: number | null | undefined): string {
  return typeof balanceUsd === "number" && Number.isFinite(balanceUsd) ? "$" + balanceUsd.toFixed(2) : "—";
}

export function pluralFreeAgents(n: number): string {
  return `${n} free agent${n === 1 ? "" : "s"}`;
}
