import { parseUsdCents } from "./money";

export interface AutoRechargeSettings {
  enabled: boolean;
  thresholdUsd: number;
  amountUsd: number;
}

export const AUTO_RECHARGE_DEFAULTS: AutoRechargeSettings = { enabled: false, thresholdUsd: 10, amountUsd: 50 };

/** The stored settings when the answer holds every one of them; anything else is not trusted as settings. */
export function readAutoRecharge(data: unknown): AutoRechargeSettings | null {
  if (typeof data !== "object" || data === null) return null;
  const { enabled, thresholdUsd, amountUsd } = data as Record<string, unknown>;
  if (typeof enabled !== "boolean" || typeof thresholdUsd !== "number" || typeof amountUsd !== "number") return null;
  return { enabled, thresholdUsd, amountUsd };
}

export type AutoRechargeDraft = { ok: true; settings: AutoRechargeSettings } | { ok: false; error: string };

export const AUTO_RECHARGE_AMOUNT_MESSAGE = "Enter a top-up amount above $0";

/**
 * The settings to send from the form's texts (unparsable text reads 0). A
 * threshold of 0 is a valid choice (recharge only when empty); a recharge
 * of nothing while enabled is not.
 */
export function autoRechargeDraft(enabled: boolean, thresholdText: string, amountText: string): AutoRechargeDraft {
  const thresholdUsd = parseUsdCents(thresholdText) / 100;
  const amountUsd = parseUsdCents(amountText) / 100;
  if (enabled && amountUsd <= 0) return { ok: false, error: AUTO_RECHARGE_AMOUNT_MESSAGE };
  return { ok: true, settings: { enabled, thresholdUsd, amountUsd } };
}
