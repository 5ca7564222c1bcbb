import { QueryClient } from "@tanstack/react-query";

export const STALE_TIME_MS = 60_000;
/**
 * The stale time of the lists that creates add to (agents, teams, projects):
 * none, so each is read again whenever a screen showing it mounts. A create
 * the app gave up on can still land after its watch has ended, with nothing
 * to tell the app: the record shows the next time its list is shown.
 */
export const CREATED_LIST_STALE_MS = 0;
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
