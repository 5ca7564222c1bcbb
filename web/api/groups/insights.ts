import type { ApiClient } from "../client";
import type { UsageEntry } from "../types";
import { path } from "./path";
import { optionalQuery } from "./query";
import { send } from "./send";

export interface InsightsUsageQuery {
  window?: string;
  groupBy?: string;
  id?: string;
  from?: string;
  to?: string;
  service?: string;
  provider?: string;
  product?: string;
}

export type InsightsAgentUsageQuery = Pick<InsightsUsageQuery, "window" | "groupBy" | "from" | "to">;

export type InsightsApi = ReturnType<typeof createInsightsApi>;

/** Usage insights: two functions closed over the client rather than a class. */
export function createInsightsApi(client: ApiClient) {
  return {
    getUsage(query: InsightsUsageQuery = {}) {
      const { window, groupBy, id, from, to, service, provider, product } = query;
      return send<{ entries: UsageEntry[] }>(client, path`/insights/usage`, {
        query: optionalQuery({ window, groupBy, id, from, to, service, provider, product }),
      });
    },

    getAgentUsage(agentId: string, query: InsightsAgentUsageQuery = {}) {
      const { window, groupBy, from, to } = query;
      return send<{ entries: UsageEntry[] }>(client, path`/insights/agents/${agentId}/usage`, {
        query: optionalQuery({ window, groupBy, from, to }),
      });
    },
  };
}
