import type { BadgeVariant } from "../ui/Badge";

const TYPES: Record<string, [label: string, badge: BadgeVariant]> = {
  usage: ["Usage", "neutral"],
  subscription_usage: ["Sub Usage", "neutral"],
  top_up: ["Top Up", "success"],
  subscription_credit: ["Sub Credit", "success"],
  auto_recharge: ["Auto Recharge", "info"],
  admin_gift: ["Gift", "info"],
  referral_credit: ["Referral", "success"],
  promo_credit: ["Promo", "success"],
  refund: ["Refund", "warning"],
  welcome_credit: ["Welcome", "success"],
};

const STATUSES: Record<string, [label: string, badge: BadgeVariant]> = {
  pending: ["Pending", "warning"],
  completed: ["Completed", "success"],
  failed: ["Failed", "error"],
};

/** A type or status this build does not know shows as its raw value on a neutral badge. */
function lookup(table: Record<string, [string, BadgeVariant]>, value: string) {
  const [label, variant] = Object.hasOwn(table, value) ? table[value] : [value, "neutral" as const];
  return { label, variant };
}

export const transactionType = (type: string) => lookup(TYPES, type);
export const transactionStatus = (status: string) => lookup(STATUSES, status);

export const BALANCE_STATUS_BADGE: Record<string, BadgeVariant> = { active: "success", depleted: "error", paused: "neutral" };
