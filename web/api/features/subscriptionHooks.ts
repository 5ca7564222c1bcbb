import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { platformKeys } from "./keys";

/** The platform subscription; the billing page polls it while shown. */
export function usePlatformSubscription(options?: { refetchInterval?: number }) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useApiQuery({
    queryKey: platformKeys.subscription(org),
    queryFn: () => api.auth.getSubscriptionStatus(),
    answer: answers.platformSubscription,
    ...(options?.refetchInterval !== undefined ? { refetchInterval: options.refetchInterval } : {}),
  });
}
