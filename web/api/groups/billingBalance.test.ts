// @vitest-environment node
import { describe } from "vitest";
import { json, requestTable, type RequestRow } from "./requestTable";

const balance: RequestRow[] = [
  ["getBalance", (api) => api.balance.getBalance(), "GET", "/billing/balance"],
  ["getUsageAllocation", (api) => api.balance.getUsageAllocation(), "GET", "/billing/usage-allocation"],
  ["topUp", (api) => api.balance.topUp(25), "POST", "/billing/balance/top-up", json({ amountUsd: 25 })],
  ["getAutoRecharge", (api) => api.balance.getAutoRecharge(), "GET", "/billing/balance/auto-recharge"],
  ["setAutoRecharge", (api) => api.balance.setAutoRecharge({ enabled: true, thresholdUsd: 5, amountUsd: 20 }), "PUT", "/billing/balance/auto-recharge", json({ enabled: true, thresholdUsd: 5, amountUsd: 20 })],
  ["getTransactions with only a limit", (api) => api.balance.getTransactions({ limit: 200 }), "GET", "/billing/balance/transactions?limit=200"],
  ["getTransactions with an agent", (api) => api.balance.getTransactions({ limit: 10, agentId: "agt 1" }), "GET", "/billing/balance/transactions?agentId=agt+1&limit=10"],
  ["getMetrics with 0 days sends no query", (api) => api.balance.getMetrics(0), "GET", "/billing/balance/metrics"],
  ["getMetrics without days", (api) => api.balance.getMetrics(), "GET", "/billing/balance/metrics"],
  ["getMetrics with days", (api) => api.balance.getMetrics(30), "GET", "/billing/balance/metrics?days=30"],
  ["listUsageLimits with only the scope type", (api) => api.balance.listUsageLimits("tenant"), "GET", "/billing/usage-limits?scopeType=tenant"],
  ["listUsageLimits without a scope", (api) => api.balance.listUsageLimits(), "GET", "/billing/usage-limits"],
  ["getUsageLimit", (api) => api.balance.getUsageLimit("lim_1"), "GET", "/billing/usage-limits/lim_1"],
  ["createUsageLimit", (api) => api.balance.createUsageLimit({ scopeType: "agent", scopeId: "agt_1", period: "day", limitUsd: 10 }), "POST", "/billing/usage-limits", json({ scopeType: "agent", scopeId: "agt_1", period: "day", limitUsd: 10 })],
  ["updateUsageLimit", (api) => api.balance.updateUsageLimit("lim_1", { limitUsd: 20 }), "PUT", "/billing/usage-limits/lim_1", json({ limitUsd: 20 })],
  ["deleteUsageLimit", (api) => api.balance.deleteUsageLimit("lim_1"), "DELETE", "/billing/usage-limits/lim_1"],
  ["deleteUsageLimit encodes a slash", (api) => api.balance.deleteUsageLimit("lim/1"), "DELETE", "/billing/usage-limits/lim%2F1"],
  ["deleteUsageLimit refuses ..", (api) => api.balance.deleteUsageLimit(".."), "DELETE", null],
];

const billing: RequestRow[] = [
  ["getPlans", (api) => api.billing.getPlans(), "GET", "/billing/plans"],
  ["getSubscriptions", (api) => api.billing.getSubscriptions(), "GET", "/billing/subscriptions"],
  ["cancelSubscription", (api) => api.billing.cancelSubscription("managed-hosting", "sub_1"), "DELETE", "/billing/subscriptions/managed-hosting/sub_1"],
  ["cancelSubscription refuses an empty kind", (api) => api.billing.cancelSubscription("", "sub_1"), "DELETE", null],
  ["getPaymentMethods", (api) => api.billing.getPaymentMethods(), "GET", "/billing/payment-methods"],
  ["deletePaymentMethod", (api) => api.billing.deletePaymentMethod("pm_1"), "DELETE", "/billing/payment-methods/pm_1"],
  ["setDefaultPaymentMethod", (api) => api.billing.setDefaultPaymentMethod("pm?1"), "PUT", "/billing/payment-methods/pm%3F1/default"],
  ["createPortalSession", (api) => api.billing.createPortalSession("zelm://billing"), "POST", "/billing/portal", json({ returnUrl: "zelm://billing" })],
  ["createSetupIntent", (api) => api.billing.createSetupIntent(), "POST", "/billing/setup-intent"],
  ["getTenantDiscount", (api) => api.billing.getTenantDiscount(), "GET", "/billing/tenant-discount"],
  ["getManagedAgentEntitlement", (api) => api.billing.getManagedAgentEntitlement(), "GET", "/billing/managed-agents/entitlement"],
  ["previewManagedAgent", (api) => api.billing.previewManagedAgent("medium"), "POST", "/billing/managed-agents/preview", json({ size: "medium" })],
];

const promotions: RequestRow[] = [
  ["getReferralCode", (api) => api.promotions.getReferralCode(), "GET", "/promotions/referral/code"],
  ["redeemCode", (api) => api.promotions.redeemCode("FRIEND-42"), "POST", "/promotions/redeem", json({ code: "FRIEND-42" })],
  ["getReferralStatus", (api) => api.promotions.getReferralStatus(), "GET", "/promotions/referral/status"],
  ["getReferralHistory", (api) => api.promotions.getReferralHistory(), "GET", "/promotions/referral/history"],
  ["notifyCardAdded", (api) => api.promotions.notifyCardAdded(), "POST", "/promotions/referral/notify-card"],
];

const insights: RequestRow[] = [
  ["getUsage without a query", (api) => api.insights.getUsage(), "GET", "/insights/usage"],
  [
    "getUsage sends its keys in fixed order",
    (api) => api.insights.getUsage({ to: "2026-01-31", from: "2026-01-01", groupBy: "agent", window: "day" }),
    "GET",
    "/insights/usage?window=day&groupBy=agent&from=2026-01-01&to=2026-01-31",
  ],
  [
    "getUsage with every key",
    (api) => api.insights.getUsage({ window: "hour", groupBy: "product", id: "agt_1", from: "f", to: "t", service: "llm", provider: "openai", product: "gpt 5" }),
    "GET",
    "/insights/usage?window=hour&groupBy=product&id=agt_1&from=f&to=t&service=llm&provider=openai&product=gpt+5",
  ],
  ["getAgentUsage", (api) => api.insights.getAgentUsage("agt_1", { window: "week", groupBy: "day" }), "GET", "/insights/agents/agt_1/usage?window=week&groupBy=day"],
  ["getAgentUsage refuses ..", (api) => api.insights.getAgentUsage(".."), "GET", null],
];

describe("balance requests", () => requestTable(balance));
describe("billing requests", () => requestTable(billing));
describe("promotions requests", () => requestTable(promotions));
describe("insights requests", () => requestTable(insights));
