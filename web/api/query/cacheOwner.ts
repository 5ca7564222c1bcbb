// Whose data the query cache holds. The persisted copy is stamped with it and
// restored only for the same user, so an account signing in after a restart
// never sees what the previous account left in local storage.

export type CacheOwner = string | null;

export interface CacheOwnerSource {
  /** The signed-in user id (null when signed out), once the auth session has loaded. */
  current(): { known: false } | { known: true; owner: CacheOwner };
  /** Resolves with the owner as soon as it is known. */
  whenKnown(): Promise<CacheOwner>;
  set(owner: CacheOwner): void;
}

export function createCacheOwnerSource(): CacheOwnerSource {
  let state: { known: false } | { known: true; owner: CacheOwner } = { known: false };
  let waiters: ((owner: CacheOwner) => void)[] = [];
  return {
    current: () => state,
    whenKnown: () =>
      state.known ? Promise.resolve(state.owner) : new Promise((resolve) => waiters.push(resolve)),
    set(owner) {
      state = { known: true, owner };
      const waiting = waiters;
      waiters = [];
      for (const resolve of waiting) resolve(owner);
    },
  };
}

/** Set by the identity watcher whenever the auth session has loaded. */
export const cacheOwner = createCacheOwnerSource();
