export type SubscriptionState = "active" | "canceled" | "none" | "unknown";

const ACTIVE = new Set(["active", "trialing", "past_due"]);
const CANCELED = new Set(["canceled", "incomplete_expired"]);

/** The platform's raw status in the four states the app acts on; "unknown" is never derived from an answer. */
export function normalizeSubscriptionStatus(raw: unknown): Exclude<SubscriptionState, "unknown"> {
  if (typeof raw !== "string") return "none";
  if (ACTIVE.has(raw)) return "active";
  if (CANCELED.has(raw)) return "canceled";
  return "none";
}
