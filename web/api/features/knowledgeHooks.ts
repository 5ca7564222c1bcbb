import type { KnowledgeScope } from "../groups/knowledge";
import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import { useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { knowledgeKeys } from "./keys";

type Body = Record<string, unknown>;

export function useKnowledgeProfile(scope: KnowledgeScope, id: string | undefined) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: knowledgeKeys.profile(scope, id ?? ""),
    queryFn: () => api.knowledge.getProfile(scope, id ?? ""),
    answer: answers.knowledgeProfile,
    enabled: !!id,
  });
}

export function useScopeFacts(scope: KnowledgeScope, id: string | undefined) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: knowledgeKeys.facts(scope, id ?? ""),
    queryFn: () => api.knowledge.listScopeFacts(scope, id ?? ""),
    answer: answers.scopeFacts,
    enabled: !!id,
  });
}

export function useUpdateKnowledgeProfile(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (profile: Body) => api.knowledge.updateProfile(scope, id, profile), invalidates: () => [knowledgeKeys.profile(scope, id)] });
}

export function useCreateScopeFact(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (fact: Body) => api.knowledge.createScopeFact(scope, id, fact), invalidates: () => [knowledgeKeys.facts(scope, id)] });
}

export function useUpdateScopeFact(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: ({ factId, text }: { factId: string; text: string }) => api.knowledge.updateScopeFact(scope, id, factId, { text }), invalidates: () => [knowledgeKeys.facts(scope, id)] });
}

export function useDeleteScopeFact(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (factId: string) => api.knowledge.deleteScopeFact(scope, id, factId), invalidates: () => [knowledgeKeys.facts(scope, id)] });
}
