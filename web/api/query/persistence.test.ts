import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { onlineManager, QueryClient } from "@tanstack/react-query";
import { persistQueryClientRestore, persistQueryClientSubscribe } from "@tanstack/react-query-persist-client";
import "../types/answers";
import { createCacheOwnerSource, type CacheOwnerSource } from "./cacheOwner";
import {
  clearPersistedQueryCache,
  createOwnedPersister,
  createPersistOptions,
  dropPersistedQueryCache,
  OWNER_WAIT_MS,
  PERSIST_BUSTER,
  PERSISTED_CACHE_KEY,
  persistAfterInvalidation,
  queryPersistOptions,
} from "./persistence";
import { filesKeys, knowledgeKeys, memoryKeys, secretsKeys } from "../features/keys";

const DAY = 86_400_000;

// The persist packages bring their own copy of the query core, whose QueryClient
// type differs from react-query's by its private members only.
type PersistClient = Parameters<typeof persistQueryClientRestore>[0]["queryClient"];

const agent = (agentId: string) => ({ agentId, name: `Agent ${agentId}`, status: "running" });

/** Data written under `queryKey` by a query that reads its answer as `answer`. */
function put(client: QueryClient, queryKey: readonly unknown[], data: unknown, answer = "agents.list") {
  client.getQueryCache().build(client, { queryKey, meta: { answer } });
  client.setQueryData(queryKey, data);
}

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
  put(run.client, ["agents", "list", null], [agent("a1")]);
  vi.advanceTimersByTime(1_000);
  run.stop();
}

/** A new run whose signed-in user is not known yet; it restores once told. */
function nextRun() {
  const owner = createCacheOwnerSource();
  const run = startRun(owner);
  run.stop();
  const restored = () => run.client.getQueryData(["agents", "list", null]);
  return { owner, run, client: run.client, restoring: persistQueryClientRestore(run.options), restored };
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
    expect(queryPersistOptions.buster).toBe("dev.2");
    expect(queryPersistOptions.maxAge).toBe(DAY);
  });

  it("writes only successful queries, at most once a second", async () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const { client } = startRun(owner);
    const setItem = vi.spyOn(Storage.prototype, "setItem");

    put(client, ["agents", "list", "o1"], [agent("a1")]);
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
    put(client, [...secretsKeys.list("agent", "a1"), {}], [{ name: "db", value: "hunter2" }], "secrets.list");
    put(client, secretsKeys.history("agent", "a1", "s1"), [{ value: "hunter1" }], "secrets.history");
    put(client, secretsKeys.aggregate("agent", "a1", "s1"), { value: "hunter4" }, "secrets.aggregate");
    put(client, memoryKeys.stats("a1"), { vectorCount: 3, tripleCount: 0 }, "memory.stats");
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
    // Its team page entries may sit under a list's key, as record keys then had no segment of their own.
    { name: "written before record keys were set apart from lists", writer: "user_a", reader: "user_a", buster: "dev", restored: false },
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
    expect(query?.state.data).toEqual([agent("a1")]);
    // Written a moment ago, yet well within the minute a fresh answer would be trusted.
    expect(query?.isStaleByTime(60_000)).toBe(true);
  });

  it("writes at once after an invalidation, so a restart right after a change does not bring back the old copy as current", async () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const run = startRun(owner);
    const stopWrites = persistAfterInvalidation(run.client, run.options);
    put(run.client, ["agents", "list", null], [agent("a1")]);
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
    put(run.client, ["agents", "list", null], [agent("a2")]);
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
    expect(next.restored()).toEqual([agent("a1")]);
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
    put(client, ["agents", "list", null], []);
    vi.advanceTimersByTime(1_000);
    expect(stored()).toBeNull();
  });

  it("leaves file and document bodies out, so a large one never stops the rest from being written", () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const { client } = startRun(owner);
    // Together past the roughly 5 MB that local storage holds.
    const version = { versionId: "ver_1", lastModified: "2026-06-01T00:00:00Z", size: 1, isLatest: true };
    put(client, filesKeys.detail("agt_1", "data/export.csv"), { content: "x".repeat(3_000_000) }, "files.detail");
    put(client, knowledgeKeys.docContent("org", "personal", "handbook.md"), "y".repeat(2_500_000), "files.detail");
    put(client, filesKeys.versions("agt_1", "data/export.csv"), [version], "files.versions");
    put(client, knowledgeKeys.revisionBody("org", "personal", "handbook.md", "ver_1"), "old", "files.detail");
    put(client, [...filesKeys.list("agt_1"), {}], [{ filePath: "data/export.csv", size: 1, modified: "2026-06-01T00:00:00Z" }], "files.list");
    put(client, knowledgeKeys.revisions("org", "personal", "handbook.md"), [], "knowledge.revisions");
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
    put(client, ["agents", "list", null], [agent("a1")]);
    vi.advanceTimersByTime(1_000);
    expect(storedKeys()).toEqual([["agents", "list", null]]);

    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    });
    put(client, ["agents", "list", null], [agent("a1"), agent("a2")]);
    vi.advanceTimersByTime(1_000);
    setItem.mockRestore();
    expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();

    put(client, ["agents", "list", null], [agent("a2")]);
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

  it.each([
    ["data no schema reads", { queryKey: ["agents", "list", "o1"], data: [agent("a1"), { agentId: "a2", name: { first: "A" } }], answer: "agents.list" }, true],
    ["a record that does not read", { queryKey: ["billing", "balance", "balance", "o1"], data: { balanceUsd: "lots" }, answer: "billing.balance" }, false],
    ["data of a query that names no answer", { queryKey: ["teams", "list"], data: [{ teamId: "t1" }], answer: "no.such.answer" }, false],
  ])("writes only data that reads through its answer: %s", (_label, row, written) => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const { client } = startRun(owner);
    put(client, row.queryKey, row.data, row.answer);
    vi.advanceTimersByTime(1_000);
    expect(storedKeys()).toEqual(written ? [row.queryKey] : []);
  });

  it("reads the stored copy back through the answers: unreadable records and entries are left out, online agents come back as a list", async () => {
    localStorage.setItem(
      PERSISTED_CACHE_KEY,
      JSON.stringify({
        buster: PERSIST_BUSTER,
        timestamp: Date.now(),
        owner: "user_a",
        clientState: {
          mutations: [],
          queries: [
            { queryKey: ["agents", "list", "o1"], queryHash: '["agents","list","o1"]', meta: { answer: "agents.list" }, state: { status: "success", data: [agent("a1"), { agentId: "a2", name: null, status: "running" }], dataUpdatedAt: Date.now() } },
            { queryKey: ["agents", "online", "o1"], queryHash: '["agents","online","o1"]', meta: { answer: "agents.online" }, state: { status: "success", data: ["a1"], dataUpdatedAt: Date.now() } },
            { queryKey: ["billing", "balance", "balance", "o1"], queryHash: '["billing","balance","balance","o1"]', meta: { answer: "billing.balance" }, state: { status: "success", data: { balanceUsd: {} }, dataUpdatedAt: Date.now() } },
            { queryKey: ["old", "entry"], queryHash: '["old","entry"]', state: { status: "success", data: 1, dataUpdatedAt: Date.now() } },
            { queryKey: ["billing", "autoRecharge", "autoRecharge", "o1"], queryHash: '["billing","autoRecharge","autoRecharge","o1"]', meta: { answer: "billing.autoRecharge" }, state: { status: "success", data: { enabled: "yes", thresholdUsd: 10, amountUsd: 25 }, dataUpdatedAt: Date.now() } },
            { queryKey: ["knowledge", "docs", "docs", "org", "o1"], queryHash: '["knowledge","docs","docs","org","o1"]', meta: { answer: "knowledge.docs" }, state: { status: "success", data: [{ filePath: "a.md", fileName: "a.md", size: 1, updatedAt: "t" }], dataUpdatedAt: Date.now() } },
          ],
        },
      }),
    );
    const next = nextRun();
    next.owner.set("user_a");
    await next.restoring;
    const client = next.client;
    expect(client.getQueryData(["agents", "list", "o1"])).toEqual([agent("a1")]);
    // Restored as stale, so the first screen that shows it asks the platform again.
    expect(client.getQueryState(["agents", "list", "o1"])?.isInvalidated).toBe(true);
    expect(client.getQueryData(["agents", "online", "o1"])).toEqual(["a1"]);
    expect(client.getQueryData(["billing", "balance", "balance", "o1"])).toBeUndefined();
    expect(client.getQueryData(["old", "entry"])).toBeUndefined();
    expect(client.getQueryData(["billing", "autoRecharge", "autoRecharge", "o1"])).toBeUndefined();
    // A document list stored as a bare list, without a word on whether it was finished.
    expect(client.getQueryData(["knowledge", "docs", "docs", "org", "o1"])).toBeUndefined();
  });

  it("once the error screen drops the copy, nothing reaches storage until the next start", async () => {
    const owner = createCacheOwnerSource();
    owner.set("user_a");
    const run = startRun(owner);
    const stopWrites = persistAfterInvalidation(run.client, run.options);
    put(run.client, ["agents", "list", null], [agent("a1")]);
    vi.advanceTimersByTime(1_000);
    expect(storedKeys()).toEqual([["agents", "list", null]]);

    // An answer arrives and its throttled write is queued; the window crashes before it runs.
    put(run.client, ["agents", "list", null], [agent("a2")]);
    dropPersistedQueryCache();
    vi.advanceTimersByTime(1_000);
    expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();

    // Later answers, and the write made at once after a change, stay in memory too.
    put(run.client, ["agents", "list", null], [agent("a3")]);
    void run.client.invalidateQueries({ queryKey: ["agents"] });
    await Promise.resolve();
    vi.advanceTimersByTime(1_000);
    expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();
    stopWrites();
    run.stop();
  });
});
