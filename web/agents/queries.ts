// Reads of the wizard that no shared data hook covers: the managed plans and
// the model catalogue.
import { useQuery } from "@tanstack/react-query";
import { aiKeys, billingKeys, unwrap, useActiveOrgId, useFeaturesApi } from "../api";
import { usableModels } from "./models";
import { parseManagedPlans } from "./wizard/rules";

const CATALOGUE_STALE_MS = 300_000;

export function useManagedPlans() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useQuery({
    queryKey: billingKeys.plans(org),
    queryFn: async () => parseManagedPlans(unwrap(await api.billing.getPlans())),
  });
}

/** The model catalogue; while it fails, callers show no models and the error. */
export function useModelCatalogue() {
  const api = useFeaturesApi();
  return useQuery({
    queryKey: aiKeys.models(),
    staleTime: CATALOGUE_STALE_MS,
    queryFn: async () => usableModels(unwrap(await api.ai.getModels()).models),
  });
}
