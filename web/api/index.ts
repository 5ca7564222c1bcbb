export { ApiClient, type ApiClientOptions, type TokenGetter } from "./client";
export { unwrap, type ApiResult, type ApiFailure, type ApiError } from "./result";
export { ID_PREFIXES, prefixedId, createCorrelationId } from "./ids";
export { path, type Route as BuiltPath } from "./groups/path";
export type { CallOptions } from "./groups/send";
export { createApiGroups, type ApiGroups } from "./ApiGroups";
export {
  ApiContext,
  useCreateApi,
  ZelmApiProvider,
  useApi,
  useAgentsApi,
  useAuthApi,
  useChatApi,
  useTeamsApi,
  useProjectsApi,
  usePromotionsApi,
  type CreateApiOptions,
} from "./context";
export { useApiQuery, useApiMutation, type ApiQueryOptions, type ApiMutationOptions } from "./query/hooks";
export { createQueryKeys, createRootedQueryKeys, keysNamed, type QueryKeys, type RootedQueryKeys } from "./query/keys";
export { queryClient, createQueryClient, CREATED_LIST_STALE_MS } from "./query/queryClient";
export {
  queryPersistOptions,
  clearPersistedQueryCache,
  dropPersistedQueryCache,
  PersistAfterInvalidation,
  PERSISTED_CACHE_KEY,
} from "./query/persistence";
export { IdentityChangeWatcher } from "./query/IdentityChangeWatcher";
export {
  FeaturesContext,
  ZelmFeaturesProvider,
  useFeaturesContext,
  useFeaturesApi,
  useActiveOrgId,
  FeaturesProviderBinding,
  type FeaturesContextValue,
} from "./features/FeaturesContext";
export * from "./features/keys";
export { invalidateKeys } from "./features/invalidate";
export { mayStillLand, watchUnsettledWrite } from "./features/unsettledWrites";
export { putPresigned, sendPresigned, TransferTooLargeError } from "./features/objectStore";
export * from "./types";
export * from "./features/invalidatingMutation";
export * from "./features/agentHooks";
export * from "./features/agentAvatar";
export * from "./features/createAgent";
export * from "./features/createCheck";
export * from "./features/integrationHooks";
export * from "./features/connectionHooks";
export * from "./features/fileHooks";
export * from "./features/planTiers";
export * from "./features/usageSummary";
export * from "./features/billingHooks";
export * from "./features/subscriptionHooks";
export * from "./features/insightsHooks";
export * from "./features/secretHooks";
export * from "./features/knowledgeHooks";
export * from "./features/knowledgeDocHooks";
export * from "./features/roleHooks";
export * from "./features/memoryHooks";
export {
  defineAnswer,
  defineListAnswer,
  defineRecordAnswer,
  answerForId,
  readableList,
  readAnswer,
  readCached,
  member,
  type Answer,
} from "./query/answers";
export * as answers from "./types/answers";
export { numeric } from "./types/answers";
