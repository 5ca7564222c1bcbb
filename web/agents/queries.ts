// Reads of the wizard that no shared data hook covers: the managed plans and
// the model catalogue.
import { aiKeys, answers, billingKeys, useActiveOrgId, useApiQuery, useFeaturesApi } from "../api";
import { usableModels } from "./models";
import { parseManagedPlans } from "./wizard/rules";

const CATALOGUE_STALE_MS = 300_000;

export function useManagedPlans() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useApiQuery({
    queryKey: billingKeys.plans(org),
    queryFn: () => api.billing.getPlans(),
    answer: answers.managedPlans,
    select: parseManagedPlans,
  });
}

/** The model catalogue; while it fails, callers show no models and the error. */
export function useModelCatalogue() {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: aiKeys.models(),
    staleTime: CATALOGUE_STALE_MS,
    queryFn: () => api.ai.getModels(),
    answer: answers.modelCatalogue,
    select: usableModels,
  });
}
