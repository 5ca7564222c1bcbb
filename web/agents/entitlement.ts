// How a plan's managed-agent allocation applies to the organisation's agents.
// The platform bills; these rules only decide what the screens show.
import type { Agent, InstanceSize, ManagedAgentEntitlement, SizeTable } from "../api";
import { readDate } from "../ui/format";

export const INSTANCE_SIZE_ORDER: readonly InstanceSize[] = ["small", "medium", "large"];

export type ManagedCounts = SizeTable<number>;
export type Inclusion = "included" | "overage";

export interface PlatformDiscount {
  appliesToAgentAddons?: boolean | null;
  percentOff?: number | null;
  duration?: string | null;
  endsAt?: string | null;
  name?: string | null;
}

export interface AddonDiscount {
  percentOff: number;
  name: string | null;
  endsAt?: string;
}

export function isInstanceSize(value: unknown): value is InstanceSize {
  return value === "small" || value === "medium" || value === "large";
}

/** The size of a managed agent, or null for every other agent. */
export function managedSize(agent: Pick<Agent, "hostingType" | "instanceSpec">): InstanceSize | null {
  if (agent.hostingType !== "managed") return null;
  const size = agent.instanceSpec?.type;
  return isInstanceSize(size) ? size : null;
}

/** Managed agents per size, of every status. */
export function countManagedAgents(agents: readonly Agent[]): ManagedCounts {
  const counts: ManagedCounts = { small: 0, medium: 0, large: 0 };
  for (const agent of agents) {
    const size = managedSize(agent);
    if (size) counts[size] += 1;
  }
  return counts;
}

function included(entitlement: ManagedAgentEntitlement, size: InstanceSize): number {
  const n = entitlement.includedManagedAgents?.[size];
  return typeof n === "number" && Number.isFinite(n) ? n : 0;
}

/** Whether one more agent of the size would lie beyond the allocation. */
export function isBillableSize(
  entitlement: ManagedAgentEntitlement | null | undefined,
  counts: ManagedCounts,
  size: InstanceSize,
): boolean {
  if (!entitlement) return false;
  return counts[size] + 1 > included(entitlement, size);
}

/**
 * The oldest agents of a size take the included slots. Deleted agents hold
 * none, although the slot counts above still see them.
 */
export function classifyInclusion(
  agents: readonly Agent[],
  entitlement: ManagedAgentEntitlement | null | undefined,
): ReadonlyMap<string, Inclusion> {
  const result = new Map<string, Inclusion>();
  if (!entitlement) return result;
  for (const size of INSTANCE_SIZE_ORDER) {
    const ofSize = agents
      .filter((agent) => agent.status !== "deleted" && managedSize(agent) === size)
      .sort((a, b) => compareText(a.createdAt ?? "", b.createdAt ?? "") || a.agentId.localeCompare(b.agentId));
    const n = included(entitlement, size);
    ofSize.forEach((agent, index) => result.set(agent.agentId, index < n ? "included" : "overage"));
  }
  return result;
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

export function countFreeManagedSlots(
  entitlement: ManagedAgentEntitlement | null | undefined,
  counts: ManagedCounts,
): number {
  if (!entitlement) return 0;
  return INSTANCE_SIZE_ORDER.reduce((sum, size) => sum + Math.max(0, included(entitlement, size) - counts[size]), 0);
}

export function activeAddonDiscount(
  discount: PlatformDiscount | null | undefined,
  now: number = Date.now(),
): AddonDiscount | null {
  if (!discount || discount.appliesToAgentAddons !== true) return null;
  const { percentOff } = discount;
  if (typeof percentOff !== "number" || !Number.isFinite(percentOff)) return null;
  const name = discount.name ?? null;
  if (discount.duration === "forever") return { percentOff, name };
  if (discount.duration === "repeating" && discount.endsAt) {
    const end = Date.parse(discount.endsAt);
    if (Number.isFinite(end) && end > now) return { percentOff, name, endsAt: discount.endsAt };
  }
  return null;
}

/**
 * Rounded to whole cents with halves going up. The product is first taken to
 * ten decimals so that binary noise (19.99 × 0.5 = 9.9949999…) does not push
 * an exact half below the line.
 */
export function discountedPrice(price: number, percentOff: number): number {
  const cents = Number((price * (1 - percentOff / 100) * 100).toFixed(10));
  return Math.floor(cents + 0.5) / 100;
}

export function discountLabel(discount: { percentOff: number; name?: string | null }): string {
  return `${discount.percentOff}% ${discount.name || "off"}`;
}

export function formatShortDate(date: string | number | Date, locale?: string): string {
  return readDate(date)?.toLocaleDateString(locale, { month: "short", day: "numeric", year: "numeric" }) ?? "";
}
