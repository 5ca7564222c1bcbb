import { useQuery } from "@tanstack/react-query";
import { unwrap } from "../result";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { platformKeys } from "./keys";

/** The platform subscription; the billing page polls it while shown. */
export function usePlatformSubscription(options?: { refetchInterval?: number }) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: platformKeys.subscription(org),
    queryFn: async () => unwrap(await api.auth.getSubscriptionStatus()),
    ...(options?.refetchInterval !== undefined ? { refetchInterval: options.refetchInterval } : {}),
  });
}
