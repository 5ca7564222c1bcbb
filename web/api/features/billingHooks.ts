import { useQuery } from "@tanstack/react-query";
import type { TransactionQuery } from "../groups/balance";
import { unwrap } from "../result";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { billingKeys } from "./keys";

type Settings = Record<string, unknown>;

const USAGE_ALLOCATION_REFRESH_MS = 30_000;

export function useBalance() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: billingKeys.balance(org),
    queryFn: async () => unwrap(await api.balance.getBalance()),
  });
}

export function useUsageAllocation() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: billingKeys.usageAllocation(org),
    queryFn: async () => unwrap(await api.balance.getUsageAllocation()),
    refetchInterval: USAGE_ALLOCATION_REFRESH_MS,
  });
}

export function useAutoRecharge() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: billingKeys.autoRecharge(org),
    queryFn: async () => unwrap(await api.balance.getAutoRecharge()),
  });
}

export function usePaymentMethods() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: billingKeys.paymentMethods(org),
    queryFn: async () => unwrap(await api.billing.getPaymentMethods()).paymentMethods,
  });
}

export function useManagedAgentEntitlement() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: billingKeys.managedAgentEntitlement(org),
    queryFn: async () => unwrap(await api.billing.getManagedAgentEntitlement()),
  });
}

export function useManagedAgentPreview(size: string, options?: { enabled?: boolean }) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: billingKeys.managedAgentPreview(org, size),
    queryFn: async () => unwrap(await api.billing.previewManagedAgent(size)),
    ...(options && "enabled" in options ? { enabled: options.enabled } : {}),
  });
}

/** Each filter has its own entry; a top-up refreshes them all. */
export function useTransactions(query: TransactionQuery) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: [...billingKeys.transactions(org), query],
    queryFn: async () => unwrap(await api.balance.getTransactions(query)).transactions,
  });
}

export function useUsageLimits(scopeType?: string, scopeId?: string) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    // Keyed by scope id alone: calls for two scope types with one scope id
    // share an entry (the billing page asks only for the tenant's).
    queryKey: [...billingKeys.usageLimits(org), scopeId ?? ""],
    queryFn: async () => unwrap(await api.balance.listUsageLimits(scopeType, scopeId)),
  });
}

/** The balance metrics of every period; no query of this program holds them yet. */
function balanceMetricsKey(org: string | null) {
  return billingKeys.metrics(org, 0).slice(0, -1);
}

export function useTopUp() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation(
    (amountUsd: number) => api.balance.topUp(amountUsd),
    () => [billingKeys.balance(org), billingKeys.transactions(org), balanceMetricsKey(org)],
  );
}

export function useSetAutoRecharge() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation(
    (settings: Settings) => api.balance.setAutoRecharge(settings),
    () => [billingKeys.autoRecharge(org)],
  );
}

export function useCreateUsageLimit() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation(
    (limit: Settings) => api.balance.createUsageLimit(limit),
    () => [billingKeys.usageLimits(org)],
  );
}

export function useUpdateUsageLimit() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation(
    ({ limitId, updates }: { limitId: string; updates: Settings }) => api.balance.updateUsageLimit(limitId, updates),
    () => [billingKeys.usageLimits(org)],
  );
}

export function useDeleteUsageLimit() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation(
    (limitId: string) => api.balance.deleteUsageLimit(limitId),
    () => [billingKeys.usageLimits(org)],
  );
}
