// What the Billing page says about the plan's managed-agent allocation.
import type { InstanceSize, ManagedAgentEntitlement } from "../api";
import { formatPriceUsd } from "../ui/format";
import { discountedPrice, INSTANCE_SIZE_ORDER, INSTANCE_SIZES, type AddonDiscount, type ManagedCounts } from "../agents";

export interface ManagedSizeLine {
  size: InstanceSize;
  label: string;
  used: number;
  included: number;
  extra: number;
  free: number;
  unit: number;
}

const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** One line per size the plan includes or the organisation uses, in size order. */
export function managedSizeLines(entitlement: ManagedAgentEntitlement, counts: ManagedCounts): ManagedSizeLine[] {
  return INSTANCE_SIZE_ORDER.map((size) => {
    const used = count(counts[size]);
    const included = count(entitlement.includedManagedAgents?.[size]);
    return {
      size,
      label: INSTANCE_SIZES.find((s) => s.value === size)?.label ?? size,
      used,
      included,
      extra: Math.max(0, used - included),
      free: Math.max(0, included - used),
      unit: count(entitlement.overageUsd?.[size]),
    };
  }).filter((line) => line.included > 0 || line.used > 0);
}

export interface Charge {
  /** The list price, struck through when a discount is in force. */
  full: string;
  discounted: string | null;
}

const charge = (amount: number, discount: AddonDiscount | null): Charge => ({
  full: formatPriceUsd(amount),
  discounted: discount ? formatPriceUsd(discountedPrice(amount, discount.percentOff)) : null,
});

/** The extra agents' charge of a line: the unit price and the total per month. */
export function overageCharges(line: ManagedSizeLine, discount: AddonDiscount | null): { unit: Charge; total: Charge } {
  return { unit: charge(line.unit, discount), total: charge(line.extra * line.unit, discount) };
}

/** Where "Create included agent" leads: the first size with a free slot. */
export function firstFreeSize(lines: readonly ManagedSizeLine[]): InstanceSize | null {
  return lines.find((line) => line.free > 0)?.size ?? null;
}
