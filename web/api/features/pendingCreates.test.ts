// What a page keeps of the creates it gave up on, and what the next page of the same account takes back.
import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ENDED_CHECK_KEPT_MS, PENDING_CREATE_KEY_PREFIX, PendingCreates, pendingCreateKey, type CreatePlace } from "./pendingCreates";
import { UNSETTLED_READ_EVERY_MS, UNSETTLED_WATCH_MS } from "./unsettledWrites";

const TEAMS: CreatePlace = { userId: "user_ada", orgId: null, level: ["teams", "list", undefined] };
const KEY = pendingCreateKey(TEAMS);
const sent = { reason: "timedOut" as const, name: "Design", before: new Set(["team_eng"]) };

/** A page's store and query client over the one local storage, on the test's clock. */
function page() {
  const client = new QueryClient();
  const reads = vi.spyOn(client, "invalidateQueries").mockResolvedValue();
  return { store: new PendingCreates(() => localStorage, () => Date.now()), client, reads };
}

const storeRaw = (key: string, value: unknown) =>
  localStorage.setItem(PENDING_CREATE_KEY_PREFIX + key, typeof value === "string" ? value : JSON.stringify(value));
const stored = () => Object.keys(localStorage).filter((key) => key.startsWith(PENDING_CREATE_KEY_PREFIX));

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

describe("a create given up on, after the page is loaded again", () => {
  it.each<[string, boolean, CreatePlace]>([
    ["the same account, organisation and level", true, TEAMS],
    ["another account", false, { ...TEAMS, userId: "user_grace" }],
    ["another organisation of the account", false, { ...TEAMS, orgId: "org_acme" }],
    ["another level", false, { ...TEAMS, level: ["teams", "list", "team_eng"] }],
  ])("is found at %s: %s", (_, found, where) => {
    const first = page();
    first.store.watch(first.client, TEAMS, [["teams"]], sent);
    const next = page().store.get(pendingCreateKey(where));
    if (found) expect(next).toEqual({ ...sent, watchEndsAt: Date.now() + UNSETTLED_WATCH_MS, lastReadAskedAt: null });
    else expect(next).toBeNull();
  });

  it("is watched for what is left of its watch, then says when its last read was asked for", async () => {
    const first = page();
    first.store.watch(first.client, TEAMS, [["teams"]], sent);
    const endsAt = Date.now() + UNSETTLED_WATCH_MS;
    await vi.advanceTimersByTimeAsync(UNSETTLED_WATCH_MS - 2 * UNSETTLED_READ_EVERY_MS);

    const next = page();
    next.store.resume(next.client, KEY, [["teams"]]);
    next.store.resume(next.client, KEY, [["teams"]]);
    expect(next.reads).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(2 * UNSETTLED_READ_EVERY_MS);
    expect(next.reads).toHaveBeenCalledTimes(3);
    expect(next.store.get(KEY)?.lastReadAskedAt).toBe(endsAt);
  });

  it("one whose watch ended while no page ran has its last read at once, and is forgotten a day after", async () => {
    const first = page();
    first.store.watch(first.client, TEAMS, [["teams"]], sent);
    await vi.advanceTimersByTimeAsync(UNSETTLED_WATCH_MS + 60_000);

    const next = page();
    next.store.resume(next.client, KEY, [["teams"]]);
    await vi.advanceTimersByTimeAsync(0);
    expect(next.reads).toHaveBeenCalledTimes(1);
    expect(next.store.get(KEY)?.lastReadAskedAt).toBe(Date.now());

    vi.advanceTimersByTime(ENDED_CHECK_KEPT_MS);
    expect(page().store.get(KEY)).toBeNull();
    expect(stored()).toEqual([]);
  });

  it("is forgotten by the next page once cleared, and never stored while nobody is signed in", () => {
    const first = page();
    first.store.watch(first.client, TEAMS, [["teams"]], sent);
    first.store.watch(first.client, { ...TEAMS, userId: null }, [["teams"]], sent);
    first.store.clear(KEY);
    expect(stored()).toEqual([]);
    expect(page().store.get(KEY)).toBeNull();
  });

  it("a stored record that does not read back is dropped; a good one beside it is found", () => {
    const good = { reason: "left", name: "Design", before: ["team_eng"], watchEndsAt: Date.now() };
    storeRaw("bad-json", "{not json");
    storeRaw("bad-shape", { hello: "there" });
    storeRaw("bad-reason", { ...good, reason: "lost" });
    storeRaw("bad-ids", { ...good, before: [1, 2] });
    storeRaw("no-name", { ...good, name: "" });
    storeRaw("bad-end", { ...good, watchEndsAt: "soon" });
    storeRaw(KEY, good);

    expect(page().store.get(KEY)).toEqual({ ...good, before: new Set(["team_eng"]), lastReadAskedAt: null });
    expect(stored()).toEqual([PENDING_CREATE_KEY_PREFIX + KEY]);
  });

  it("storage that refuses every use leaves the create checked for as long as the page lives", () => {
    const refusing = new Proxy(localStorage, {
      get: () => () => {
        throw new DOMException("blocked", "SecurityError");
      },
    });
    const client = new QueryClient();
    vi.spyOn(client, "invalidateQueries").mockResolvedValue();
    const store = new PendingCreates(() => refusing);
    store.watch(client, TEAMS, [["teams"]], sent);
    expect(store.get(KEY)?.name).toBe("Design");
    store.clear(KEY);
    expect(store.get(KEY)).toBeNull();
  });
});
