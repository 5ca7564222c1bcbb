import type { ApiClient } from "../client";
import type { ModelCatalogEntry } from "../types";
import { path } from "./path";
import { flag, optionalQuery } from "./query";
import { send } from "./send";

export interface UsageQuery {
  window?: string;
  timeseries?: boolean;
  periods?: number;
  from?: string;
  to?: string;
}

export interface LeaderboardQuery {
  window?: string;
  timeseries?: boolean;
  from?: string;
  to?: string;
}

export interface AgentUserBreakdownQuery {
  window?: string;
  detail?: boolean;
}

export function buildUsageQuery(query: UsageQuery = {}): string {
  return optionalQuery({
    window: query.window,
    timeseries: flag(query.timeseries),
    periods: query.periods,
    from: query.from,
    to: query.to,
  });
}

export class AiApi {
  constructor(readonly client: ApiClient) {}

  getModels() {
    return send<{ models: ModelCatalogEntry[] }>(this.client, path`/ai/models`);
  }

  getUsage(query?: UsageQuery) {
    return send<unknown>(this.client, path`/ai/usage`, { query: buildUsageQuery(query) });
  }

  getAgentUsage(agentId: string, query?: UsageQuery) {
    return send<unknown>(this.client, path`/ai/usage/agents/${agentId}`, { query: buildUsageQuery(query) });
  }

  getTenantUserLeaderboard(query: LeaderboardQuery = {}) {
    return send<unknown>(this.client, path`/ai/usage/users`, {
      query: optionalQuery({ window: query.window, timeseries: flag(query.timeseries), from: query.from, to: query.to }),
    });
  }

  getAgentUserBreakdown(agentId: string, query: AgentUserBreakdownQuery = {}) {
    return send<unknown>(this.client, path`/ai/usage/agents/${agentId}/users`, {
      query: optionalQuery({ window: query.window, detail: flag(query.detail) }),
    });
  }

  listProviderKeys() {
    return send<unknown>(this.client, path`/ai/provider-keys`);
  }

  setProviderKey(provider: string, key: string) {
    return send<unknown>(this.client, path`/ai/provider-keys/${provider}`, { method: "PUT", json: { key } });
  }

  deleteProviderKey(provider: string) {
    return send<unknown>(this.client, path`/ai/provider-keys/${provider}`, { method: "DELETE" });
  }
}
