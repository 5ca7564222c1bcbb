import type { QueryClient, QueryKey } from "@tanstack/react-query";

/**
 * Starts a refetch of every query under each key (prefix match) and returns at
 * once: a mutation's caller goes on while the lists refresh behind it.
 */
export function invalidateKeys(queryClient: QueryClient, keys: readonly QueryKey[]): void {
  for (const queryKey of keys) void queryClient.invalidateQueries({ queryKey });
}
