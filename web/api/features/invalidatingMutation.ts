import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useApiMutation } from "../query/hooks";
import type { ApiResult } from "../result";
import { invalidateKeys } from "./invalidate";

/**
 * A mutation over an envelope that, on success, starts refetching the keys it
 * touched and returns at once, so the caller's own success handler (given to
 * `mutate`) runs without waiting for the lists to reload.
 */
export function useInvalidatingMutation<TData, TVariables>(
  mutationFn: (variables: TVariables) => Promise<ApiResult<TData>>,
  touched: (variables: TVariables, data: TData) => QueryKey[],
) {
  const queryClient = useQueryClient();
  return useApiMutation<TData, TVariables>({
    mutationFn,
    onSuccess: (data, variables) => invalidateKeys(queryClient, touched(variables, data)),
  });
}
