import { useMemo } from "react";
import { useAgents, useManagedAgentEntitlement, usePlatformSubscription, type InstanceSize } from "../api";
import { usableAgents } from "./agentList";
import { activeAddonDiscount, classifyInclusion, countManagedAgents, isBillableSize, type PlatformDiscount } from "./entitlement";

/** Managed agents per size against the plan's allocation. */
export function useManagedAgentSlots() {
  const agents = useAgents();
  const entitlementQuery = useManagedAgentEntitlement();
  const entitlement = entitlementQuery.data ?? null;
  const managedCounts = useMemo(() => countManagedAgents(usableAgents(agents.data)), [agents.data]);
  const isBillable = useMemo(
    () => (size: InstanceSize) => isBillableSize(entitlement, managedCounts, size),
    [entitlement, managedCounts],
  );
  return {
    entitlement,
    managedCounts,
    loading: entitlementQuery.isPending || agents.isPending,
    isBillable,
    entitlementQuery,
  };
}

/** Which managed agents the plan includes and which are billed as overage. */
export function useManagedAgentInclusion() {
  const agents = useAgents();
  const { data: entitlement } = useManagedAgentEntitlement();
  return useMemo(() => classifyInclusion(usableAgents(agents.data), entitlement), [agents.data, entitlement]);
}

/** The platform plan's discount on agent add-ons, while it runs. */
export function useAddonDiscount() {
  const { data } = usePlatformSubscription();
  const discount = (data as { discount?: PlatformDiscount | null } | undefined)?.discount;
  return useMemo(() => activeAddonDiscount(discount), [discount]);
}
