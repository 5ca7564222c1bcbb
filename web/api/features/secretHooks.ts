import type { SecretFilter } from "../groups/secrets";
import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import { useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { secretsKeys } from "./keys";

type Fields = Record<string, unknown>;

export function useSecrets(scope: string, scopeId: string | undefined, filter?: SecretFilter) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: [...secretsKeys.list(scope, scopeId ?? ""), filter ?? {}],
    queryFn: () => api.secrets.listSecrets({ scope, scopeId: scopeId ?? "", filter }),
    answer: answers.secrets,
    enabled: !!scopeId,
  });
}

export function useSecret(scope: string, scopeId: string | undefined, secretId?: string, enabled = true) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: secretsKeys.aggregate(scope, scopeId ?? "", secretId ?? ""),
    queryFn: () => api.secrets.getSecret({ scope, scopeId: scopeId ?? "", secretId: secretId ?? "" }),
    answer: answers.secretFor(secretId ?? ""),
    enabled: enabled && !!scopeId && !!secretId,
  });
}

/** The limit is not part of the key: one secret's history has one entry. */
export function useSecretHistory(
  scope: string,
  scopeId: string | undefined,
  secretId?: string,
  enabled = true,
  limit?: number,
) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: secretsKeys.history(scope, scopeId ?? "", secretId ?? ""),
    queryFn: () => api.secrets.getHistory({ scope, scopeId: scopeId ?? "", secretId: secretId ?? "", limit }),
    answer: answers.secretHistory,
    enabled: enabled && !!scopeId && !!secretId,
  });
}

export function useCreateSecret(scope: string, scopeId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (fields: Fields) => api.secrets.createSecret({ ...fields, scope, scopeId }), invalidates: () => [secretsKeys.list(scope, scopeId)] });
}

/** The list, the secret and, when a field changed, its history. */
function touchedSecret(scope: string, scopeId: string, secretId: string, fieldChanged: boolean) {
  const keys = [secretsKeys.list(scope, scopeId), secretsKeys.aggregate(scope, scopeId, secretId)];
  return fieldChanged ? [...keys, secretsKeys.history(scope, scopeId, secretId)] : keys;
}

export function useUpdateSecretMetadata(scope: string, scopeId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (change: { secretId: string } & Fields) => api.secrets.updateSecretMetadata({ ...change, scope, scopeId }), invalidates: ({ secretId }) => touchedSecret(scope, scopeId, secretId, false) });
}

export function useSetSecretField(scope: string, scopeId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (field: { secretId: string } & Fields) => api.secrets.setField({ ...field, scope, scopeId }), invalidates: ({ secretId }) => touchedSecret(scope, scopeId, secretId, true) });
}

export function useRemoveSecretField(scope: string, scopeId: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: ({ secretId, fieldKey }: { secretId: string; fieldKey: string }) =>
      api.secrets.removeField({ scope, scopeId, secretId, fieldKey }), invalidates: ({ secretId }) => touchedSecret(scope, scopeId, secretId, true) });
}
