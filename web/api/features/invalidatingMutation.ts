import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useApiMutation } from "../query/hooks";
import type { ApiResult } from "../result";
import { invalidateKeys } from "./invalidate";
import { mayStillLand, watchUnsettledWrite } from "./unsettledWrites";

export interface InvalidatingMutationOptions<TData, TVariables> {
  /** Names the change in the mutation cache, so its state can be read from outside the component that started it. */
  mutationKey?: QueryKey;
  mutationFn: (variables: TVariables) => Promise<ApiResult<TData>>;
  /**
   * The keys (prefixes) whose queries go stale once the change succeeded, or
   * are watched for a while when the app gave up on it (no `data` then).
   */
  invalidates?: (variables: TVariables, data?: TData) => readonly QueryKey[];
  onSuccess?: (data: TData, variables: TVariables) => void;
}

/**
 * A mutation that starts its invalidations and then calls `onSuccess` at
 * once: the caller may close a dialog or navigate while the lists refetch.
 * A change that timed out may still be made by the platform, so what it
 * would have changed is watched (see `watchUnsettledWrite`).
 */
export function useInvalidatingMutation<TData, TVariables>({
  mutationKey,
  mutationFn,
  invalidates,
  onSuccess,
}: InvalidatingMutationOptions<TData, TVariables>) {
  const queryClient = useQueryClient();
  return useApiMutation<TData, TVariables>({
    mutationKey,
    mutationFn,
    onSuccess: (data, variables) => {
      if (invalidates) invalidateKeys(queryClient, invalidates(variables, data));
      onSuccess?.(data, variables);
    },
    onError: (error, variables) => {
      if (invalidates && mayStillLand(error)) watchUnsettledWrite(queryClient, invalidates(variables));
    },
  });
}
