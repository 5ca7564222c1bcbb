import { QueryClient } from "@tanstack/react-query";

export const STALE_TIME_MS = 60_000;
/** How long data no screen observes stays in memory; the persisted copy lives as long. */
export const CACHE_TIME_MS = 86_400_000;

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: STALE_TIME_MS,
        gcTime: CACHE_TIME_MS,
        refetchOnWindowFocus: true,
        retry: 1,
      },
    },
  });
}

/** The page's one query client. */
export const queryClient = createQueryClient();
