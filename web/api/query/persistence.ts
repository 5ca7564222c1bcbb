import type { PersistedClient, Persister } from "@tanstack/react-query-persist-client";
import { persistQueryClientSave, type PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import { createSyncStoragePersister } from "@tanstack/query-sync-storage-persister";
import { useIsRestoring, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useEffect, type ComponentProps } from "react";
import { neverPersistedKeys } from "../features/keys";
import { answerNamed, readCached } from "./answers";
import { cacheOwner, type CacheOwner, type CacheOwnerSource } from "./cacheOwner";
import { CACHE_TIME_MS } from "./queryClient";

export const PERSISTED_CACHE_KEY = "zelm.desktop.reactQuery";
export const PERSIST_THROTTLE_MS = 1_000;
export const PERSIST_MAX_AGE_MS = CACHE_TIME_MS;
/**
 * Changed whenever the shape of a key or of what it holds changes: a copy
 * written under earlier shapes could hold one kind of record under a key that
 * now names another, and is not restored at all.
 */
export const PERSIST_BUSTER = "dev.2";
/**
 * How long a restore waits for the auth session to say who is signed in.
 * Past it the app starts with an empty cache and leaves the stored copy for
 * its owner.
 */
export const OWNER_WAIT_MS = 10_000;

function isUnpersisted(queryKey: readonly unknown[]): boolean {
  return neverPersistedKeys.some((prefix) => prefix.every((part, i) => queryKey[i] === part));
}

type PersistOptions = ComponentProps<typeof PersistQueryClientProvider>["persistOptions"];

/** What the persister sees of a query; the query library ships more than one copy of its core. */
interface PersistCandidate {
  state: { status: string; data?: unknown };
  queryKey: readonly unknown[];
  meta?: Record<string, unknown>;
}

interface OwnedClient extends PersistedClient {
  owner?: CacheOwner;
}

/** The persister of this app: throttled writes, and one that writes at once. */
export interface OwnedPersister extends Persister {
  persistClientNow(client: PersistedClient): void;
}

/**
 * A restored copy may be older than the stale time allows for, or older than
 * a change made just before the restart: each of its queries reads again as
 * soon as a screen shows it.
 */
function asStale(client: OwnedClient): OwnedClient {
  const queries = client.clientState?.queries ?? [];
  return {
    ...client,
    clientState: { ...client.clientState, queries: queries.map((query) => ({ ...query, state: { ...query.state, isInvalidated: true } })) },
  };
}

/**
 * Only settled, successful data is written, and never the keys that must not
 * reach the disk (`neverPersistedKeys`).
 * Mutations are left out too, since their variables may carry the very
 * secrets being saved. The data must read through its query's answer schema:
 * what was written into the cache by hand, or by a query that names no
 * answer, stays in memory only.
 */
export function shouldPersistQuery(query: PersistCandidate): boolean {
  if (query.state.status !== "success" || isUnpersisted(query.queryKey)) return false;
  const answer = answerNamed(query.meta?.answer);
  return answer !== undefined && readCached(answer, query.state.data) !== null;
}

/**
 * The stored queries read back through their answer schemas; an entry that
 * no longer reads (or names no answer) is left out, so it is fetched anew.
 */
export function readPersistedQueries(client: PersistedClient): PersistedClient {
  const queries = client.clientState.queries.flatMap((query) => {
    const answer = answerNamed(query.meta?.answer);
    const read = answer && !isUnpersisted(query.queryKey) ? readCached(answer, query.state.data) : null;
    return read ? [{ ...query, state: { ...query.state, data: read.value } }] : [];
  });
  return { ...client, clientState: { ...client.clientState, queries } };
}

/** Set once the app's error screen is up: nothing is written after the copy is dropped. */
let sealed = false;

/**
 * The storage as the persister writes to it: once sealed, writes go nowhere.
 * Checked at the write itself, since a throttled write queued before the
 * error screen runs after it.
 */
function sealable(storage: Storage | undefined): Storage | undefined {
  if (!storage) return undefined;
  return {
    get length() {
      return storage.length;
    },
    key: (index) => storage.key(index),
    getItem: (key) => storage.getItem(key),
    setItem: (key, value) => {
      if (!sealed) storage.setItem(key, value);
    },
    removeItem: (key) => storage.removeItem(key),
    clear: () => storage.clear(),
  };
}

function pageStorage(): Storage | undefined {
  try {
    return typeof window === "undefined" ? undefined : window.localStorage;
  } catch {
    return undefined;
  }
}

/**
 * The local-storage persister, bound to the cache's owner: writes carry the
 * owner of the moment, and a restore waits until the auth session tells who
 * is signed in and drops a copy that belongs to anyone else.
 */
export function createOwnedPersister(owner: CacheOwnerSource, pageStore: Storage | undefined = pageStorage()): OwnedPersister {
  const storage = sealable(pageStore);
  const dropStored = () => {
    try {
      storage?.removeItem(PERSISTED_CACHE_KEY);
    } catch {
      // Storage unavailable: nothing stale can be read back either.
    }
  };
  const inner = createSyncStoragePersister({
    storage,
    key: PERSISTED_CACHE_KEY,
    throttleTime: PERSIST_THROTTLE_MS,
    serialize: JSON.stringify,
    deserialize: JSON.parse,
    // A write that fails (the quota, mostly) would leave the previous copy
    // behind, to be restored next start as if it were current: drop it.
    retry: () => {
      dropStored();
      return undefined;
    },
  });
  return {
    persistClient(client) {
      const now = owner.current();
      if (!now.known) return;
      return inner.persistClient({ ...client, owner: now.owner } as OwnedClient);
    },
    persistClientNow(client) {
      const now = owner.current();
      if (!now.known || !storage) return;
      try {
        storage.setItem(PERSISTED_CACHE_KEY, JSON.stringify({ ...client, owner: now.owner }));
      } catch {
        dropStored();
      }
    },
    async restoreClient() {
      const known = await withinOwnerWait(owner.whenKnown());
      if (!known) return undefined;
      const current = known.owner;
      const stored = (await inner.restoreClient()) as OwnedClient | undefined;
      if (!stored) return undefined;
      if (stored.owner !== current) {
        await inner.removeClient();
        return undefined;
      }
      return asStale(readPersistedQueries(stored));
    },
    removeClient: () => inner.removeClient(),
  };
}

async function withinOwnerWait(owner: Promise<CacheOwner>): Promise<{ owner: CacheOwner } | null> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<null>((resolve) => {
    timer = setTimeout(() => resolve(null), OWNER_WAIT_MS);
  });
  try {
    return await Promise.race([owner.then((value) => ({ owner: value })), timeout]);
  } finally {
    clearTimeout(timer);
  }
}

export function createPersistOptions(persister: OwnedPersister): PersistOptions & { persister: OwnedPersister } {
  return {
    persister,
    maxAge: PERSIST_MAX_AGE_MS,
    buster: PERSIST_BUSTER,
    dehydrateOptions: {
      shouldDehydrateQuery: shouldPersistQuery,
      shouldDehydrateMutation: () => false,
    },
  };
}

/** Given with `queryClient` to the persisting provider. */
export const queryPersistOptions = createPersistOptions(createOwnedPersister(cacheOwner));

/**
 * Writes the copy at once after each invalidation, that is after each change
 * the user made: a restart within the write throttle would otherwise bring
 * back the copy from before the change as if it were current. The
 * invalidations of one change land in one write.
 */
export function persistAfterInvalidation(queryClient: QueryClient, options: ReturnType<typeof createPersistOptions>): () => void {
  let queued = false;
  const write = () => {
    queued = false;
    void persistQueryClientSave({
      queryClient: queryClient as unknown as Parameters<typeof persistQueryClientSave>[0]["queryClient"],
      persister: { ...options.persister, persistClient: (client) => options.persister.persistClientNow(client) },
      buster: options.buster,
      dehydrateOptions: options.dehydrateOptions,
    });
  };
  return queryClient.getQueryCache().subscribe((event) => {
    if (event.type !== "updated" || event.action.type !== "invalidate" || queued) return;
    queued = true;
    queueMicrotask(write);
  });
}

/** Mounted inside the persisting provider; starts once the stored copy has been restored. */
export function PersistAfterInvalidation(): null {
  const queryClient = useQueryClient();
  const restoring = useIsRestoring();
  useEffect(() => (restoring ? undefined : persistAfterInvalidation(queryClient, queryPersistOptions)), [queryClient, restoring]);
  return null;
}

export function clearPersistedQueryCache(): void {
  try {
    window.localStorage.removeItem(PERSISTED_CACHE_KEY);
  } catch {
    // No storage to clear.
  }
}

/**
 * Drops the persisted copy for good on this page: the error screen calls it,
 * so Reload starts from the platform rather than from the answer that may
 * have brought the window down, and no throttled write puts it back.
 */
export function dropPersistedQueryCache(): void {
  sealed = true;
  clearPersistedQueryCache();
}
