export type SubscriptionState = "active" | "canceled" | "none" | "unknown";

const ACTIVE = new Set(["active", "trialing", "past_due"]);
const CANCELED = new Set(["canceled", "incomplete_expired"]);

export const UNREADABLE_SUBSCRIPTION = "The platform sent a subscription this app cannot read.";

/**
 * The state a subscription answer's data names, or null when its status is
 * no text: such an answer says nothing about the plan, and is taken as a
 * failed check rather than as having none.
 */
export function readSubscriptionStatus(data: unknown): Exclude<SubscriptionState, "unknown"> | null {
  const status = data !== null && typeof data === "object" ? (data as { status?: unknown }).status : undefined;
  return typeof status === "string" ? normalizeSubscriptionStatus(status) : null;
}

/** The platform's raw status in the four states the app acts on; "unknown" is never derived from an answer. */
export function normalizeSubscriptionStatus(raw: unknown): Exclude<SubscriptionState, "unknown"> {
  if (typeof raw !== "string") return "none";
  if (ACTIVE.has(raw)) return "active";
  if (CANCELED.has(raw)) return "canceled";
  return "none";
}
