import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { onlineManager, QueryClient } from "@tanstack/react-query";
import { persistQueryClientRestore, persistQueryClientSubscribe } from "@tanstack/react-query-persist-client";
import { createCacheOwnerSource, type CacheOwnerSource } from "./cacheOwner";
import {
  clearPersistedQueryCache,
  createOwnedPersister,
  createPersistOptions,
  OWNER_WAIT_MS,
  PERSISTED_CACHE_KEY,
  persistAfterInvalidation,
  queryPersistOptions,
} from "./persistence";
import { filesKeys, knowledgeKeys, memoryKeys, secretsKeys } from "../features/keys";

const DAY = 86_400_000;

// The persist packages bring their own copy of the query core, whose QueryClient
// type differs from react-query's by its private members only.
type PersistClient = Parameters<typeof persistQueryClientRestore>[0]["queryClient"];

/** One run of the app: a query client persisting to local storage under an owner. */
function startRun(owner: CacheOwnerSource, buster?: string) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: DAY } } });
  const options = {
    ...createPersistOptions(createOwnedPersister(owner, localStorage)),
    queryClient: client as unknown as PersistClient,
  };
  if (buster !== undefined) options.buster = buster;
  const stop = persistQueryClientSubscribe(options);
  return { client, options, stop };
}

function stored(): { buster: string; owner: unknown; clientState: { queries: { queryKey: unknown[] }[]; mutations: unknown[] } } | null {
  const text = localStorage.getItem(PERSISTED_CACHE_KEY);
  return text ? JSON.parse(text) : null;
}

const storedKeys = () => stored()?.clientState.queries.map((q) => q.queryKey) ?? [];

/** A previous run that left the agents list in local storage. */
function writeStoredCopy(writer: string | null, buster?: string) {
  const owner = createCacheOwnerSource();
  owner.set(writer);
  const run = startRun(owner, buster);
  run.client.setQueryData(["agents", "list", null], [{ agentId: "a1" }]);
  vi.advanceTimersByTime(1_000);
  run.stop();
}

/** A new run whose signed-in user is not known yet; it restores once told. */
function nextRun() {
  const owner = createCacheOwnerSource();
  const run = startRun(owner);
  run.stop();
  const restored = () => run.client.getQueryData(["agents", "list", null]);
  return { owner, run, restoring: persistQueryClientRestore(run.options), restored };
}

async function writeThenRestore(opts: { writer: string | null; reader: string | null; after?: number; buster?: string }) {
  writeStoredCopy(opts.writer, opts.buster);
  vi.advanceTimersByTime(opts.after ?? 0);
  const next = nextRun();
  next.owner.set(opts.reader);
  await next.restoring;
  return next.restored();
}

describe("persisted query cache", () => {
  beforeEach(() => vi.useFakeTimers({ now: Date.UTC(2026, 5, 1) }));
  afterEach(() => vi.useRealTimers());

  it("uses the fixed key, buster and a day's maximum age", () => {
    expect(PERSISTED_CACHE_KEY).toBe("zelm.desktop.reactQuery");
    expect(queryPersistOptions.buster).toBe("dev");
    expect(queryPersistOptions.maxAge).toBe(DAY);
  });

  it("writes only successful queries, at most once a second", async () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const { client } = startRun(owner);
    const setItem = vi.spyOn(Storage.prototype, "setItem");

    client.setQueryData(["agents", "list", "o1"], [{ agentId: "a1" }]);
    await client.prefetchQuery({ queryKey: ["billing", "balance", "balance", "o1"], queryFn: () => Promise.reject(new Error("x")) });
    void client.prefetchQuery({ queryKey: ["teams", "pending"], queryFn: () => new Promise(() => {}) });
    expect(setItem).not.toHaveBeenCalled();

    vi.advanceTimersByTime(1_000);
    expect(setItem).toHaveBeenCalledTimes(1);
    expect(storedKeys()).toEqual([["agents", "list", "o1"]]);
    expect(stored()?.owner).toBe("user_a");
    setItem.mockRestore();
  });

  it("never writes secret values or history, nor mutation variables", async () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const { client } = startRun(owner);
    // The keys as the hooks build them, filter part included.
    client.setQueryData([...secretsKeys.list("agent", "a1"), {}], [{ name: "db", value: "hunter2" }]);
    client.setQueryData(secretsKeys.history("agent", "a1", "s1"), [{ value: "hunter1" }]);
    client.setQueryData(secretsKeys.aggregate("agent", "a1", "s1"), { value: "hunter4" });
    client.setQueryData(memoryKeys.stats("a1"), { ok: false, error: "Not found" });
    // An offline mutation pauses, and paused mutations are what the library would persist.
    onlineManager.setOnline(false);
    client
      .getMutationCache()
      .build(client, { mutationKey: ["secrets"], networkMode: "online" })
      .execute({ value: "hunter3" })
      .catch(() => {});
    vi.advanceTimersByTime(1_000);
    onlineManager.setOnline(true);

    const text = localStorage.getItem(PERSISTED_CACHE_KEY) ?? "";
    expect(text).not.toMatch(/hunter/);
    expect(storedKeys()).toEqual([memoryKeys.stats("a1")]);
    expect(stored()?.clientState.mutations).toEqual([]);
  });

  it.each([
    { name: "same user, fresh copy", writer: "user_a", reader: "user_a", restored: true },
    { name: "same user, older than a day", writer: "user_a", reader: "user_a", after: DAY + 1, restored: false },
    { name: "another buster", writer: "user_a", reader: "user_a", buster: "prod", restored: false },
    { name: "another user", writer: "user_a", reader: "user_b", restored: false },
    { name: "signed out then, signed in now", writer: null, reader: "user_a", restored: false },
  ])("restores a stored copy only when it is the signed-in user's, fresh and current: $name", async (row) => {
    const data = await writeThenRestore(row);
    expect(data !== undefined).toBe(row.restored);
    if (!row.restored) expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();
  });

  it("restores every query as stale, so a screen showing it reads it again", async () => {
    writeStoredCopy("user_a");
    const next = nextRun();
    next.owner.set("user_a");
    await next.restoring;
    const query = next.run.client.getQueryCache().find({ queryKey: ["agents", "list", null] });
    expect(query?.state.data).toEqual([{ agentId: "a1" }]);
    // Written a moment ago, yet well within the minute a fresh answer would be trusted.
    expect(query?.isStaleByTime(60_000)).toBe(true);
  });

  it("writes at once after an invalidation, so a restart right after a change does not bring back the old copy as current", async () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const run = startRun(owner);
    const stopWrites = persistAfterInvalidation(run.client, run.options);
    run.client.setQueryData(["agents", "list", null], [{ agentId: "a1" }]);
    vi.advanceTimersByTime(1_000);
    const setItem = vi.spyOn(Storage.prototype, "setItem");

    // A change's invalidations, several keys at once, before any throttle ran.
    void run.client.invalidateQueries({ queryKey: ["agents"] });
    void run.client.invalidateQueries({ queryKey: ["agents", "list"] });
    await Promise.resolve();
    expect(setItem).toHaveBeenCalledTimes(1);
    const written = stored()?.clientState.queries as { queryKey: unknown[]; state: { isInvalidated: boolean } }[];
    expect(written.map((q) => [q.queryKey, q.state.isInvalidated])).toEqual([[["agents", "list", null], true]]);
    expect(stored()?.owner).toBe("user_a");

    // A plain data change still waits for the throttle.
    setItem.mockClear();
    run.client.setQueryData(["agents", "list", null], [{ agentId: "a2" }]);
    await Promise.resolve();
    expect(setItem).not.toHaveBeenCalled();
    setItem.mockRestore();
    stopWrites();
    run.stop();
  });

  it("waits for the auth session before restoring", async () => {
    writeStoredCopy("user_a");
    const next = nextRun();
    let done = false;
    void next.restoring.then(() => (done = true));
    await vi.advanceTimersByTimeAsync(OWNER_WAIT_MS - 1);
    expect(done).toBe(false);
    next.owner.set("user_a");
    await next.restoring;
    expect(next.restored()).toEqual([{ agentId: "a1" }]);
  });

  it("gives up waiting after a while and keeps the stored copy for its owner", async () => {
    writeStoredCopy("user_a");
    const next = nextRun();
    await vi.advanceTimersByTimeAsync(OWNER_WAIT_MS);
    await next.restoring;
    expect(next.restored()).toBeUndefined();
    expect(stored()?.owner).toBe("user_a");
  });

  it("writes nothing while nobody is known to be signed in", () => {
    const { client } = startRun(createCacheOwnerSource());
    client.setQueryData(["agents", "list", null], []);
    vi.advanceTimersByTime(1_000);
    expect(stored()).toBeNull();
  });

  it("leaves file and document bodies out, so a large one never stops the rest from being written", () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const { client } = startRun(owner);
    // Together past the roughly 5 MB that local storage holds.
    client.setQueryData(filesKeys.detail("agt_1", "data/export.csv"), { content: "x".repeat(3_000_000) });
    client.setQueryData(knowledgeKeys.docContent("org", "personal", "handbook.md"), "y".repeat(2_500_000));
    client.setQueryData(filesKeys.versions("agt_1", "data/export.csv"), [{ content: "z" }]);
    client.setQueryData(knowledgeKeys.revisionBody("org", "personal", "handbook.md", "ver_1"), "old");
    client.setQueryData([...filesKeys.list("agt_1"), {}], [{ path: "data/export.csv" }]);
    client.setQueryData(knowledgeKeys.revisions("org", "personal", "handbook.md"), [{ s3VersionId: "ver_1" }]);
    vi.advanceTimersByTime(1_000);

    expect(storedKeys()).toEqual([
      [...filesKeys.list("agt_1"), {}],
      knowledgeKeys.revisions("org", "personal", "handbook.md"),
    ]);
    expect(localStorage.getItem(PERSISTED_CACHE_KEY)!.length).toBeLessThan(10_000);
  });

  it("drops the stored copy when a write fails, rather than restore it next time as current", () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const { client } = startRun(owner);
    client.setQueryData(["agents", "list", null], [{ agentId: "a1" }]);
    vi.advanceTimersByTime(1_000);
    expect(storedKeys()).toEqual([["agents", "list", null]]);

    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    });
    client.setQueryData(["agents", "list", null], [{ agentId: "a1" }, { agentId: "a2" }]);
    vi.advanceTimersByTime(1_000);
    setItem.mockRestore();
    expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();

    client.setQueryData(["agents", "list", null], [{ agentId: "a2" }]);
    vi.advanceTimersByTime(1_000);
    expect(storedKeys()).toEqual([["agents", "list", null]]);
  });

  it("clearing removes the stored copy and survives a storage that throws", () => {
    localStorage.setItem(PERSISTED_CACHE_KEY, "{}");
    clearPersistedQueryCache();
    expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();
    const removeItem = vi.spyOn(Storage.prototype, "removeItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    expect(() => clearPersistedQueryCache()).not.toThrow();
    removeItem.mockRestore();
  });
});
