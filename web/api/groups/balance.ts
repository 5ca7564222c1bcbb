import type { ApiClient } from "../client";
import type { Balance, UsageAllocation } from "../types";
import { path } from "./path";
import { optionalQuery } from "./query";
import { send, type CallOptions } from "./send";

export interface TransactionQuery {
  agentId?: string;
  limit?: number;
}

export interface CreditTransaction {
  transactionId: string;
  createdAt: string;
  type: string;
  status: string;
  /** Negative for charges. */
  amountUsd: number;
  balanceAfterUsd?: number;
}

export interface UsageLimit {
  limitId: string;
  scopeType: string;
  scopeId?: string | null;
  serviceType?: string;
  provider?: string;
  product?: string;
  limitPerHourUsd?: number;
  limitPerDayUsd?: number;
  limitPerWeekUsd?: number;
  limitPerMonthUsd?: number;
  limitPerYearUsd?: number;
}

type Body = Record<string, unknown>;

/** The credit balance and everything charged against it; all of it lives under "/billing". */
export class BalanceApi {
  constructor(readonly client: ApiClient) {}

  getBalance() {
    return send<Balance>(this.client, path`/billing/balance`);
  }

  getUsageAllocation() {
    return send<UsageAllocation>(this.client, path`/billing/usage-allocation`);
  }

  topUp(amountUsd: number) {
    return send<unknown>(this.client, path`/billing/balance/top-up`, { method: "POST", json: { amountUsd } });
  }

  getAutoRecharge() {
    return send<unknown>(this.client, path`/billing/balance/auto-recharge`);
  }

  setAutoRecharge(settings: Body) {
    return send<unknown>(this.client, path`/billing/balance/auto-recharge`, { method: "PUT", json: settings });
  }

  getTransactions(query: TransactionQuery = {}) {
    return send<{ transactions: CreditTransaction[] }>(this.client, path`/billing/balance/transactions`, {
      query: optionalQuery({ agentId: query.agentId, limit: query.limit }),
    });
  }

  getMetrics(days?: number) {
    return send<unknown>(this.client, path`/billing/balance/metrics`, { query: days ? `?days=${days}` : "" });
  }

  listUsageLimits(scopeType?: string, scopeId?: string) {
    return send<UsageLimit[]>(this.client, path`/billing/usage-limits`, { query: optionalQuery({ scopeType, scopeId }) });
  }

  getUsageLimit(limitId: string) {
    return send<UsageLimit>(this.client, path`/billing/usage-limits/${limitId}`);
  }

  createUsageLimit(limit: Body, options: CallOptions = {}) {
    return send<UsageLimit>(this.client, path`/billing/usage-limits`, { method: "POST", json: limit, ...options });
  }

  updateUsageLimit(limitId: string, updates: Body, options: CallOptions = {}) {
    return send<UsageLimit>(this.client, path`/billing/usage-limits/${limitId}`, { method: "PUT", json: updates, ...options });
  }

  deleteUsageLimit(limitId: string) {
    return send<unknown>(this.client, path`/billing/usage-limits/${limitId}`, { method: "DELETE" });
  }
}
