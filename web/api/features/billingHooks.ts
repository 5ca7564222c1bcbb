import { useIsMutating, useQueryClient } from "@tanstack/react-query";
import type { QueryKey, UseQueryOptions } from "@tanstack/react-query";
import type { ApiGroups } from "../ApiGroups";
import type { TransactionQuery } from "../groups/balance";
import type { CallOptions } from "../groups/send";
import { member, type Answer } from "../query/answers";
import { useApiQuery } from "../query/hooks";
import type { ApiError, ApiResult } from "../result";
import * as answers from "../types/answers";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { billingKeys } from "./keys";

type OrgId = string | null;
type Settings = Record<string, unknown>;
type Extra<T> = Omit<UseQueryOptions<T, ApiError>, "queryKey" | "queryFn" | "meta">;

const USAGE_ALLOCATION_REFRESH_MS = 30_000;

/** A query of the active organisation's money records. */
function useOrgQuery<T>(
  key: (org: OrgId) => QueryKey,
  load: (api: ApiGroups) => Promise<ApiResult<unknown>>,
  answer: Answer<T>,
  extra: Extra<T> = {},
) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useApiQuery<T>({ queryKey: key(org), queryFn: () => load(api), answer, ...extra });
}

/** A change to the active organisation's money records, refreshing the keys it touched. */
function useOrgMutation<V>(
  change: (api: ApiGroups, variables: V) => Promise<ApiResult<unknown>>,
  touched: (org: OrgId) => QueryKey[],
  mutationKey?: (org: OrgId) => QueryKey,
) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation({
    mutationKey: mutationKey?.(org),
    mutationFn: (variables: V) => change(api, variables),
    invalidates: () => touched(org),
  });
}

export const useBalance = () => useOrgQuery(billingKeys.balance, (api) => api.balance.getBalance(), answers.balance);

export const useUsageAllocation = () =>
  useOrgQuery(billingKeys.usageAllocation, (api) => api.balance.getUsageAllocation(), answers.usageAllocation, {
    refetchInterval: USAGE_ALLOCATION_REFRESH_MS,
  });

export const useAutoRecharge = () =>
  useOrgQuery(billingKeys.autoRecharge, (api) => api.balance.getAutoRecharge(), answers.autoRecharge);

export const usePaymentMethods = () =>
  useOrgQuery(billingKeys.paymentMethods, (api) => api.billing.getPaymentMethods(), answers.paymentMethods);

export const useManagedAgentEntitlement = () =>
  useOrgQuery(billingKeys.managedAgentEntitlement, (api) => api.billing.getManagedAgentEntitlement(), answers.managedAgentEntitlement);

export const useManagedAgentPreview = (size: string, options?: { enabled?: boolean }) =>
  useOrgQuery(
    (org) => billingKeys.managedAgentPreview(org, size),
    (api) => api.billing.previewManagedAgent(size),
    answers.managedAgentPreview,
    options && "enabled" in options ? { enabled: options.enabled } : {},
  );

/**
 * At most `limit` records of the list under `field`: a platform that sends
 * more than was asked for fills neither the cache nor its persisted copy.
 */
function atMost(result: ApiResult<unknown>, field: string, limit: number | undefined): ApiResult<unknown> {
  if (!result.ok || limit === undefined) return result;
  const list = member(field)(result.data);
  return Array.isArray(list) ? { ok: true, data: { ...(result.data as object), [field]: list.slice(0, limit) } } : result;
}

/** Each filter has its own entry; a top-up refreshes them all. */
export const useTransactions = (query: TransactionQuery) =>
  useOrgQuery(
    (org) => [...billingKeys.transactions(org), query],
    async (api) => atMost(await api.balance.getTransactions(query), "transactions", query.limit),
    answers.transactions,
  );

export const useUsageLimits = (scopeType?: string, scopeId?: string) =>
  useOrgQuery(
    // Keyed by scope id alone: calls for two scope types with one scope id
    // share an entry (the billing page asks only for the tenant's).
    (org) => [...billingKeys.usageLimits(org), scopeId ?? ""],
    (api) => api.balance.listUsageLimits(scopeType, scopeId),
    answers.usageLimits,
  );

/** The balance metrics of every period; no query of this program holds them yet. */
const balanceMetricsKey = (org: OrgId) => billingKeys.metrics(org, 0).slice(0, -1);

/** Names an organisation's top-ups in the mutation cache, which outlives the page that started one. */
const topUpMutationKey = (org: OrgId): QueryKey => ["billing", "top-up", org];

export const useTopUp = () =>
  useOrgMutation(
    (api, amountUsd: number) => api.balance.topUp(amountUsd),
    (org) => [billingKeys.balance(org), billingKeys.transactions(org), balanceMetricsKey(org)],
    topUpMutationKey,
  );

/**
 * Whether a top-up of the active organisation still waits for its answer,
 * even one started by a page the user has since left: `inFlight` for the
 * screen, `isInFlight()` for a synchronous check in a press handler.
 */
export function useTopUpInFlight() {
  const queryClient = useQueryClient();
  const mutationKey = topUpMutationKey(useActiveOrgId());
  const inFlight = useIsMutating({ mutationKey, exact: true }) > 0;
  const isInFlight = () => queryClient.isMutating({ mutationKey, exact: true }) > 0;
  return { inFlight, isInFlight };
}

export const useSetAutoRecharge = () =>
  useOrgMutation((api, settings: Settings) => api.balance.setAutoRecharge(settings), (org) => [billingKeys.autoRecharge(org)]);

export const useCreateUsageLimit = () =>
  useOrgMutation(
    (api, { limit, signal }: { limit: Settings } & CallOptions) => api.balance.createUsageLimit(limit, { signal }),
    (org) => [billingKeys.usageLimits(org)],
  );

export const useUpdateUsageLimit = () =>
  useOrgMutation(
    (api, { limitId, updates, signal }: { limitId: string; updates: Settings } & CallOptions) => api.balance.updateUsageLimit(limitId, updates, { signal }),
    (org) => [billingKeys.usageLimits(org)],
  );

export const useDeleteUsageLimit = () =>
  useOrgMutation((api, limitId: string) => api.balance.deleteUsageLimit(limitId), (org) => [billingKeys.usageLimits(org)]);
