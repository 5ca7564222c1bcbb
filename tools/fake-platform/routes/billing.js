// Money: the credit balance, top-ups and auto-recharge, transactions, usage
// limits, plans, payment methods, the managed-agent entitlement, promotions
// and usage insights.

import { ok, fail } from "../lib/router.js";
import { daysAgo, newId, notFound, nowIso, pick } from "./shared/records.js";

const MIN_TOP_UP_USD = 5;
const CAP_FIELDS = ["limitPerHourUsd", "limitPerDayUsd", "limitPerWeekUsd", "limitPerMonthUsd", "limitPerYearUsd"];
const LIMIT_SCOPES = ["tenant", "agent", "team", "project"];
const SIZES = ["small", "medium", "large"];
const MONTHLY_USD = { small: 29, medium: 59, large: 119 };
const PROMO_CODES = { "FRIEND-ZELM": { type: "referral", creditAmountUsd: 20, status: "pending_card" }, SPRING25: { type: "promo", creditAmountUsd: 25, status: "completed" } };

function seedTransactions() {
  const tx = (type, amountUsd, balanceAfterUsd, days, agentId = null, status = "completed") => ({
    transactionId: newId("txn"), type, status, amountUsd, balanceAfterUsd, agentId, createdAt: daysAgo(days),
  });
  return [
    tx("usage", -1.84, 42.16, 0, "agt_atlas7k2m"),
    tx("usage", -3.02, 44.0, 1, "agt_juniper3q"),
    tx("auto_recharge", 25, 47.02, 2, null, "pending"),
    tx("usage", -2.98, 22.02, 3, "agt_atlas7k2m"),
    tx("top_up", 20, 25.0, 10),
    tx("welcome_credit", 5, 5.0, 42),
  ];
}

function seedUsageEntries() {
  const entries = [];
  const products = [["claude-opus-4-8", "Claude Opus 4.8", 1.2], ["gpt-5.4", "GPT-5.4", 0.55], ["managed-small", "Managed agent (small)", 0.97]];
  for (let day = 13; day >= 0; day--) {
    const windowKey = daysAgo(day).slice(0, 10);
    products.forEach(([product, displayName, base], i) => {
      entries.push({ windowKey, product, displayName, costUsd: Number((base * (1 + ((day * 7 + i * 3) % 5) / 10)).toFixed(4)) });
    });
  }
  return entries;
}

/** The charge of one more managed agent; a plan discount on add-ons lowers it. */
function managedAgentPreview(size, discount) {
  const monthlyUsd = MONTHLY_USD[size];
  const percentOff = discount?.appliesToAgentAddons === true && typeof discount.percentOff === "number" ? discount.percentOff : null;
  const after = percentOff === null ? monthlyUsd : Number((monthlyUsd * (1 - percentOff / 100)).toFixed(2));
  return {
    size,
    proratedNowUsd: Number((after * 0.6).toFixed(2)),
    monthlyUsd,
    monthlyUsdAfterDiscount: after,
    nextInvoiceUsd: after,
    discount: percentOff === null ? null : { percentOff, name: discount.name ?? null, endsAt: discount.endsAt ?? null },
  };
}

export function register(router, state) {
  state.define("balance", () => ({ balanceUsd: 42.16, lifetimeCreditedUsd: 75, lifetimeUsedUsd: 32.84, status: "active" }), {
    empty: () => ({ balanceUsd: 0, lifetimeCreditedUsd: 0, lifetimeUsedUsd: 0, status: "active" }),
  });
  state.define("usageAllocation", () => ({ fourHour: { usedPct: 18 }, weekly: { usedPct: 46 }, spilledToBalance: false }), {
    empty: () => ({ fourHour: { usedPct: 0 }, weekly: { usedPct: 0 }, spilledToBalance: false }),
  });
  state.define("autoRecharge", () => ({ enabled: true, thresholdUsd: 10, amountUsd: 25 }), { empty: () => ({ enabled: false, thresholdUsd: 10, amountUsd: 25 }) });
  state.define("transactions", seedTransactions, { empty: () => [] });
  state.define("usageLimits", () => [
    { limitId: "lim_tenantday", scopeType: "tenant", limitPerDayUsd: 50, limitPerMonthUsd: 500 },
    { limitId: "lim_atlas", scopeType: "agent", scopeId: "agt_atlas7k2m", provider: "anthropic", limitPerHourUsd: 5 },
  ], { empty: () => [] });
  state.define("paymentMethods", () => [
    { paymentMethodId: "pm_visa4242", brand: "visa", last4: "4242", expMonth: 8, expYear: 2028, isDefault: true },
  ], { empty: () => [] });
  state.define("entitlement", () => ({
    includedManagedAgents: { small: 1, medium: 0, large: 0 },
    overageUsd: { ...MONTHLY_USD },
    hasActivePlatformSub: true,
    nextChargeDate: daysAgo(-12),
  }));
  state.define("referral", () => ({ hasRedeemed: false }), { empty: () => ({ hasRedeemed: false }) });
  state.define("usageEntries", seedUsageEntries, { empty: () => [] });

  const balance = () => state.get("balance");
  const credit = (type, amountUsd, status = "completed") => {
    const b = balance();
    if (status === "completed") {
      b.balanceUsd = Number((b.balanceUsd + amountUsd).toFixed(2));
      b.lifetimeCreditedUsd = Number((b.lifetimeCreditedUsd + amountUsd).toFixed(2));
      b.status = b.balanceUsd > 0 ? "active" : b.status;
    }
    const tx = { transactionId: newId("txn"), type, status, amountUsd, balanceAfterUsd: b.balanceUsd, agentId: null, createdAt: nowIso() };
    state.get("transactions").unshift(tx);
    return tx;
  };

  router.get("/billing/balance", () => ok(balance()));
  router.get("/billing/usage-allocation", () => ok(state.get("usageAllocation")));
  router.post("/billing/balance/top-up", ({ body }) => {
    const amount = Number(body?.amountUsd);
    if (!Number.isFinite(amount) || amount < MIN_TOP_UP_USD) return fail(400, `Minimum top-up is $${MIN_TOP_UP_USD.toFixed(2)}`);
    if (state.get("paymentMethods").length === 0) return fail(402, "Add a payment method first");
    const transaction = credit("top_up", amount);
    return ok({ transaction, balance: balance() });
  });

  router.get("/billing/balance/auto-recharge", () => ok(state.get("autoRecharge")));
  router.put("/billing/balance/auto-recharge", ({ body }) => {
    const next = { ...state.get("autoRecharge"), ...pick(body, ["enabled", "thresholdUsd", "amountUsd"]) };
    if (next.enabled && !(next.amountUsd >= MIN_TOP_UP_USD)) return fail(400, `Minimum recharge is $${MIN_TOP_UP_USD.toFixed(2)}`);
    if (next.thresholdUsd < 0) return fail(400, "Threshold cannot be negative");
    state.set("autoRecharge", next);
    return ok(next);
  });

  router.get("/billing/balance/transactions", ({ query }) => {
    const agentId = query.get("agentId");
    const limit = Number(query.get("limit") ?? 50) || 50;
    return ok({ transactions: state.get("transactions").filter((t) => !agentId || t.agentId === agentId).slice(0, limit) });
  });

  const limits = () => state.get("usageLimits");
  const validLimit = (limit) => {
    if (!LIMIT_SCOPES.includes(limit.scopeType)) return "Unknown scope type";
    if (limit.scopeType !== "tenant" && !limit.scopeId) return "A scope id is required";
    if (!CAP_FIELDS.some((f) => typeof limit[f] === "number")) return "Set at least one cap";
    if (CAP_FIELDS.some((f) => limit[f] !== undefined && !(typeof limit[f] === "number" && limit[f] > 0))) return "Caps must be positive numbers";
    return null;
  };
  const limitFields = (body) => pick(body, ["scopeType", "scopeId", "serviceType", "provider", "product", ...CAP_FIELDS]);

  router.get("/billing/usage-limits", ({ query }) => {
    const scopeType = query.get("scopeType");
    const scopeId = query.get("scopeId");
    return ok(limits().filter((l) => (!scopeType || l.scopeType === scopeType) && (!scopeId || l.scopeId === scopeId)));
  });
  router.post("/billing/usage-limits", ({ body }) => {
    const limit = { limitId: newId("lim"), ...limitFields(body) };
    const problem = validLimit(limit);
    if (problem) return fail(400, problem);
    limits().push(limit);
    return ok(limit, 201);
  });
  router.put("/billing/usage-limits/:limitId", ({ params, body }) => {
    const index = limits().findIndex((l) => l.limitId === params.limitId);
    if (index < 0) return notFound("Usage limit");
    const next = { limitId: params.limitId, ...limitFields({ ...limits()[index], ...body }) };
    const problem = validLimit(next);
    if (problem) return fail(400, problem);
    limits()[index] = next;
    return ok(next);
  });
  router.delete("/billing/usage-limits/:limitId", ({ params }) => {
    const kept = limits().filter((l) => l.limitId !== params.limitId);
    if (kept.length === limits().length) return notFound("Usage limit");
    state.set("usageLimits", kept);
    return ok({ deleted: true });
  });

  router.get("/billing/plans", () =>
    ok({
      managedPlans: SIZES.map((size, i) => ({
        plan: `managed-${size}`,
        pricing: { month: { priceUsd: MONTHLY_USD[size] }, year: { priceUsd: MONTHLY_USD[size] * 10 } },
        specs: { cpu: `${2 ** i} vCPU`, memory: `${2 ** (i + 1)} GB`, storage: `${20 * 2 ** i} GB` },
      })),
    }),
  );
  router.get("/billing/payment-methods", () => ok({ paymentMethods: state.get("paymentMethods") }));
  router.get("/billing/managed-agents/entitlement", () => ok(state.get("entitlement")));
  router.post("/billing/managed-agents/preview", ({ body }) => {
    if (!SIZES.includes(body?.size)) return fail(400, "size must be small, medium or large");
    return ok(managedAgentPreview(body.size, state.has("subscription") ? state.get("subscription").discount : null));
  });

  router.post("/promotions/redeem", ({ body }) => {
    const code = String(body?.code ?? "").trim().toUpperCase();
    const promo = PROMO_CODES[code];
    if (!promo) return fail(404, "That code is not valid");
    if (promo.type === "referral" && state.get("referral").hasRedeemed) return fail(409, "You have already redeemed a referral code");
    if (promo.type === "referral") state.set("referral", { hasRedeemed: true });
    if (promo.status === "completed") credit("promo_credit", promo.creditAmountUsd);
    return ok({ code, ...promo });
  });
  router.get("/promotions/referral/status", () => ok(state.get("referral")));

  router.get("/insights/usage", ({ query }) => {
    const from = query.get("from");
    const to = query.get("to");
    const product = query.get("product");
    const entries = state
      .get("usageEntries")
      .filter((e) => (!from || e.windowKey >= from) && (!to || e.windowKey <= to) && (!product || e.product === product));
    return ok({ entries });
  });
}
