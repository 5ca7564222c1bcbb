// The creation wizard's state and the rules that decide what its steps offer.
import { DEFAULT_MODEL_ID, type HostingType, type InstanceSize, type ManagedAgentEntitlement } from "../../api";
import {
  discountedPrice,
  isBillableSize,
  isInstanceSize,
  type AddonDiscount,
  type ManagedCounts,
} from "../entitlement";
import { formatPriceUsd } from "../../ui";

export type OfferedRuntime = "halvard" | "hermes";

export interface WizardState {
  name: string;
  runtime: OfferedRuntime;
  /** Null means the model is configured later, on the agent. */
  defaultModel: string | null;
  templateKey: string | null;
  templateName: string | null;
  hostingType: HostingType;
  instanceType: InstanceSize;
}

export const NAME_MAX_LENGTH = 50;

export const WIZARD_STEPS = ["Name", "Hosting", "Model", "Template", "Review"] as const;

export const INSTANCE_SIZES: readonly { value: InstanceSize; label: string; recommended?: boolean }[] = [
  { value: "small", label: "Small", recommended: true },
  { value: "medium", label: "Medium" },
  { value: "large", label: "Large" },
];

export const AGENT_RUNTIMES: readonly { value: OfferedRuntime; label: string; description: string }[] = [
  { value: "halvard", label: "Halvard", description: "The default Zelm agent runtime" },
  { value: "hermes", label: "Hermes", description: "Nous Research's open-source Python agent runtime" },
];

/** Only a known size preselects managed hosting; anything else is ignored. */
export function parsePreselectedSize(value: string | null | undefined): InstanceSize | undefined {
  return isInstanceSize(value) ? value : undefined;
}

export function initialWizardState(preselectedSize?: InstanceSize): WizardState {
  return {
    name: "",
    runtime: "halvard",
    defaultModel: DEFAULT_MODEL_ID,
    templateKey: null,
    templateName: null,
    hostingType: preselectedSize ? "managed" : "self-hosted",
    instanceType: preselectedSize ?? "small",
  };
}

export interface ManagedPlan {
  plan: string;
  priceUsd: number | null;
  cpu: string | null;
  memory: string | null;
  storage: string | null;
}

const text = (v: unknown) => (typeof v === "string" || typeof v === "number" ? String(v) : null);

/** The managed plans of a plans answer; entries without a plan name are left out. */
export function parseManagedPlans(data: unknown): ManagedPlan[] {
  const list = typeof data === "object" && data !== null ? (data as { managedPlans?: unknown }).managedPlans : null;
  if (!Array.isArray(list)) return [];
  return list.flatMap((entry) => {
    if (typeof entry !== "object" || entry === null || typeof entry.plan !== "string") return [];
    const price = entry.pricing?.month?.priceUsd;
    return [
      {
        plan: entry.plan,
        priceUsd: typeof price === "number" && Number.isFinite(price) ? price : null,
        cpu: text(entry.specs?.cpu),
        memory: text(entry.specs?.memory),
        storage: text(entry.specs?.storage),
      },
    ];
  });
}

export function planForSize(plans: readonly ManagedPlan[], size: InstanceSize): ManagedPlan | undefined {
  return plans.find((p) => p.plan === `managed-${size}`);
}

export type SizeInclusion =
  | { kind: "overage"; priceUsd: number; discountedUsd: number | null }
  | { kind: "included"; position: number; included: number };

/** What one more agent of the size would cost, once the allocation is known. */
export function sizeInclusion(
  entitlement: ManagedAgentEntitlement | null | undefined,
  counts: ManagedCounts | null | undefined,
  size: InstanceSize,
  discount: AddonDiscount | null,
): SizeInclusion | null {
  if (!entitlement || !counts) return null;
  const included = entitlement.includedManagedAgents?.[size] ?? 0;
  if (isBillableSize(entitlement, counts, size)) {
    const priceUsd = entitlement.overageUsd?.[size] ?? 0;
    return { kind: "overage", priceUsd, discountedUsd: discount ? discountedPrice(priceUsd, discount.percentOff) : null };
  }
  return { kind: "included", position: counts[size] + 1, included };
}

export function overageBadgeText(priceUsd: number): string {
  return `Overage — ${formatPriceUsd(priceUsd)}/mo`;
}

export interface CreateConditions {
  managed: boolean;
  billable: boolean;
  subscribed: boolean;
  hasCard: boolean;
  paymentsLoading: boolean;
  entitlementLoading: boolean;
}

export function canCreate(c: CreateConditions): boolean {
  return (
    (!c.billable || c.hasCard) &&
    !(c.billable && c.paymentsLoading) &&
    !(c.managed && !c.subscribed) &&
    !(c.managed && c.entitlementLoading)
  );
}
