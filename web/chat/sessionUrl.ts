// Where a chat session's socket connects, and how long to wait before trying again.

export const CHAT_SESSION_PATH = "/zelm/session";

export interface ChatSessionUrlParams {
  apiKey?: string;
  token?: string;
  agentId: string;
  agentName?: string;
  mode: string;
  /** Left out of the voice socket's URL. */
  client?: string;
  sessionId?: string | null;
}

/**
 * The session URL on the chat service: http(s) becomes ws(s) and the base
 * URL's own path is replaced. The query order is part of the service's
 * contract. Throws when the base URL does not parse.
 */
export function buildChatSessionUrl(chatServiceUrl: string, params: ChatSessionUrlParams): string {
  const url = new URL(CHAT_SESSION_PATH, chatServiceUrl.replace(/^http/, "ws"));
  const query = url.searchParams;
  if (params.apiKey) query.set("apiKey", params.apiKey);
  else query.set("token", params.token ?? "");
  query.set("agentId", params.agentId);
  if (params.agentName) query.set("agentName", params.agentName);
  query.set("mode", params.mode);
  if (params.client) query.set("client", params.client);
  if (params.sessionId) query.set("sessionId", params.sessionId);
  return url.toString();
}

export const RECONNECT_BASE_MS = 1_000;
export const RECONNECT_CAP_MS = 30_000;
export const RECONNECT_JITTER = 0.3;

/**
 * Delay before retry number `attempt` (1 for the first): 2 s doubling up to
 * 30 s, each cut by up to 30 % at random so that many clients dropped at once
 * do not come back in step.
 */
export function reconnectDelay(attempt: number, random: () => number = Math.random): number {
  const ceiling = Math.min(RECONNECT_CAP_MS, RECONNECT_BASE_MS * 2 ** attempt);
  return Math.round(ceiling - random() * ceiling * RECONNECT_JITTER);
}
