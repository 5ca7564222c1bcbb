import type { InsightsUsageQuery } from "../groups/insights";
import { useApiQuery } from "../query/hooks";
import type { ApiError } from "../result";
import * as answers from "../types/answers";
import type { UsageEntry } from "../types";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { insightsKeys } from "./keys";

const NO_ENTRIES: readonly UsageEntry[] = [];

export interface InsightsUsage {
  /** Empty until the first answer arrives, and after a failure. */
  entries: readonly UsageEntry[];
  loading: boolean;
  /** Set when the request failed, so an empty chart is not taken for no usage. */
  error: ApiError | null;
  /** Reads the usage again; settles once that read has. */
  retry: () => Promise<unknown>;
}

export function useInsightsUsage(params: InsightsUsageQuery): InsightsUsage {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  const query = useApiQuery({
    queryKey: [...insightsKeys.usage(org), params],
    queryFn: () => api.insights.getUsage(params),
    answer: answers.usageEntries,
  });
  return { entries: query.data ?? NO_ENTRIES, loading: query.isLoading, error: query.error, retry: query.refetch };
}
