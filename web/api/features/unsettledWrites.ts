import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { CANCELLED, TIMED_OUT } from "../client";
import { invalidateKeys } from "./invalidate";

/** How long, and how often, what a write would change is read again once its outcome is unknown. */
export const UNSETTLED_WATCH_MS = 120_000;
export const UNSETTLED_READ_EVERY_MS = 5_000;

/**
 * Whether a failed write may still be carried out: the app gave up on it (a
 * closed dialog, the time limit) while the platform may be working on it.
 */
export function mayStillLand(error: unknown): boolean {
  const message = error instanceof Error ? error.message : error;
  return message === TIMED_OUT || message === CANCELLED;
}

/**
 * A write the app gave up on can still be made by the platform, later than
 * any single re-read would see. The queries under `keys` are read again now
 * and every few seconds for `watchMs` (two minutes unless a watch begun
 * earlier goes on), so a record made meanwhile shows without a reload, and a
 * user who took the write for lost does not make it twice. Only queries on
 * screen refetch; the rest are marked stale.
 *
 * Settles once the last re-read has, with the time that read was asked for:
 * a list read successfully since then has had the whole watch to show what
 * the write made. A watch with no time left has only that last read.
 */
export function watchUnsettledWrite(queryClient: QueryClient, keys: readonly QueryKey[], watchMs = UNSETTLED_WATCH_MS): Promise<number> {
  const lastRead = () => {
    const askedAt = Date.now();
    return Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey }))).then(() => askedAt);
  };
  let reads = Math.ceil(watchMs / UNSETTLED_READ_EVERY_MS);
  if (reads <= 0) return lastRead();
  invalidateKeys(queryClient, keys);
  return new Promise((settle) => {
    const timer = setInterval(() => {
      if (--reads > 0) return invalidateKeys(queryClient, keys);
      clearInterval(timer);
      void lastRead().then(settle);
    }, UNSETTLED_READ_EVERY_MS);
  });
}
