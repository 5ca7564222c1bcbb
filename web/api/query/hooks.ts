import {
  useMutation,
  useQuery,
  useQueryClient,
  type QueryKey,
  type UseMutationOptions,
  type UseQueryOptions,
} from "@tanstack/react-query";
import { unwrap, type ApiError, type ApiResult } from "../result";
import { readAnswer, type Answer } from "./answers";

export type ApiQueryOptions<TQueryFnData, TData = TQueryFnData, TKey extends QueryKey = QueryKey> = Omit<
  UseQueryOptions<TQueryFnData, ApiError, TData, TKey>,
  "queryFn" | "meta"
> & {
  /**
   * Given the query's abort signal, which aborts once nobody observes the
   * query any more. A function that reads `signal` makes its query one that
   * is cancelled then (and back to its state before the fetch); one that
   * leaves it alone runs to its end.
   */
  queryFn: (context: { readonly signal: AbortSignal }) => Promise<ApiResult<unknown>>;
  /** How the answer is read before it reaches the cache, and how its persisted copy is read back. */
  answer: Answer<TQueryFnData>;
};

/**
 * A query whose function gives an envelope, read through its answer's schema:
 * a failure envelope or an answer that does not read fails the query with its
 * text (and status, when the platform gave one).
 */
export function useApiQuery<TQueryFnData, TData = TQueryFnData, TKey extends QueryKey = QueryKey>(
  options: ApiQueryOptions<TQueryFnData, TData, TKey>,
) {
  const { queryFn, answer, ...rest } = options;
  return useQuery<TQueryFnData, ApiError, TData, TKey>({
    ...rest,
    meta: { answer: answer.name },
    // The context is handed on as it is: the library counts a read of its
    // `signal` as the query taking part in cancellation.
    queryFn: async (context) => unwrap(readAnswer(answer, await queryFn(context))),
  });
}

type LibraryMutationOptions<TData, TVariables, TContext> = UseMutationOptions<TData, ApiError, TVariables, TContext>;

export type ApiMutationOptions<TData, TVariables, TContext = unknown> = Omit<
  LibraryMutationOptions<TData, TVariables, TContext>,
  "mutationFn" | "onSuccess"
> & {
  mutationFn: (variables: TVariables) => Promise<ApiResult<TData>>;
  /** Keys to invalidate on success, before `onSuccess` runs. */
  invalidate?: QueryKey[];
  /** Invalidate only the equal keys rather than every key they begin. */
  invalidateExact?: boolean;
  onSuccess?: LibraryMutationOptions<TData, TVariables, TContext>["onSuccess"];
};

/**
 * A mutation over an envelope. On success the listed keys are invalidated
 * together and their refetches awaited, so the caller's handler sees fresh
 * data; its own result is not awaited.
 */
export function useApiMutation<TData, TVariables = void, TContext = unknown>(
  options: ApiMutationOptions<TData, TVariables, TContext>,
) {
  const queryClient = useQueryClient();
  const { mutationFn, invalidate, invalidateExact = false, onSuccess, ...rest } = options;
  return useMutation<TData, ApiError, TVariables, TContext>({
    ...rest,
    mutationFn: async (variables) => unwrap(await mutationFn(variables)),
    onSuccess: async (...args) => {
      if (invalidate && invalidate.length > 0) {
        await Promise.all(
          invalidate.map((queryKey) => queryClient.invalidateQueries({ queryKey, exact: invalidateExact })),
        );
      }
      void onSuccess?.(...args);
    },
  });
}
