import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { z } from "zod";
import { UNSETTLED_WATCH_MS, watchUnsettledWrite } from "./unsettledWrites";

/**
 * Why the app stopped waiting for a create's answer: it did not come in time,
 * or the user closed the dialog while it was out. Either way the platform
 * may have made the record.
 */
export type GiveUpReason = "timedOut" | "left";

/**
 * A create given up on: why, the name it sent, the ids listed just before
 * it, when its watch ends (on the page's clock), and, once the watch is
 * over, when its last read was asked for.
 */
export interface GivenUpCreate {
  reason: GiveUpReason;
  name: string;
  before: ReadonlySet<string>;
  watchEndsAt: number;
  lastReadAskedAt: number | null;
}

/**
 * Where a given-up create would be listed: the signed-in user and the
 * organisation it was sent for, and the query key of the list that holds
 * that level.
 */
export interface CreatePlace {
  userId: string | null;
  orgId: string | null;
  level: QueryKey;
}

export const pendingCreateKey = ({ userId, orgId, level }: CreatePlace): string => JSON.stringify([userId, orgId, level]);

export const PENDING_CREATE_KEY_PREFIX = "zelm-desktop:pending-create:";

/**
 * How long a create whose watch is over stays stored: a page loaded within
 * it still reads the list once more and says whether the record appeared.
 */
export const ENDED_CHECK_KEPT_MS = 86_400_000;

const storedSchema = z.object({
  reason: z.enum(["timedOut", "left"]),
  name: z.string().min(1),
  before: z.array(z.string()),
  watchEndsAt: z.number().finite(),
});

type Stored = z.infer<typeof storedSchema>;

type Listener = () => void;
type Entries = ReadonlyMap<string, GivenUpCreate>;

function pageStorage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

function tryStorage<T>(use: () => T): T | null {
  try {
    return use();
  } catch {
    // Storage full or blocked: the create is checked for as long as the page lives.
    return null;
  }
}

/**
 * The creates given up on that may still land. They belong to the app and
 * not to the dialog that sent them: a dialog or wizard opened later for the
 * same place finds the create still being checked. Kept apart from the query
 * cache, which is thrown away when the organisation or the signed-in user
 * changes, and in local storage under the signed-in user and organisation,
 * so that a page load (a reload, the sign-in page after an expired session,
 * a restart of the program) does not forget one and offer a second create.
 */
export class PendingCreates {
  private entries: Entries = new Map();
  /** The places whose stored entry this page has read: storage is read once per place. */
  private readonly looked = new Set<string>();
  /** The entries whose watch runs in this page. */
  private readonly watched = new WeakSet<GivenUpCreate>();
  private readonly listeners = new Set<Listener>();
  private swept = false;

  constructor(
    private readonly storage: () => Storage | null = pageStorage,
    private readonly now: () => number = Date.now,
  ) {}

  subscribe = (listener: Listener) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  /** The create given up on at `key`, the one stored by an earlier page included. */
  get = (key: string): GivenUpCreate | null => {
    if (!this.looked.has(key)) {
      this.looked.add(key);
      const stored = this.readStored(key);
      // Taken in quietly: this is read while rendering, and nothing was shown of it before.
      if (stored) this.entries = new Map(this.entries).set(key, stored);
    }
    return this.entries.get(key) ?? null;
  };

  /**
   * Records a create given up on at `place` and has `changes` read again
   * for as long as it may land (see `watchUnsettledWrite`). A later create
   * at the same place replaces it, and this watch's end then changes nothing.
   */
  watch(queryClient: QueryClient, place: CreatePlace, changes: readonly QueryKey[], sent: Pick<GivenUpCreate, "reason" | "name" | "before">) {
    const key = pendingCreateKey(place);
    const entry: GivenUpCreate = { ...sent, watchEndsAt: this.now() + UNSETTLED_WATCH_MS, lastReadAskedAt: null };
    this.looked.add(key);
    this.set(key, entry);
    if (place.userId !== null) this.store(key, entry);
    this.run(queryClient, key, changes, entry);
  }

  /**
   * Goes on watching a create an earlier page gave up on, for what is left
   * of its watch; one whose watch is over has its last read now.
   */
  resume(queryClient: QueryClient, key: string, changes: readonly QueryKey[]) {
    const entry = this.get(key);
    if (entry && entry.lastReadAskedAt === null && !this.watched.has(entry)) this.run(queryClient, key, changes, entry);
  }

  clear(key: string) {
    this.looked.add(key);
    if (this.entries.has(key)) this.set(key, null);
    const storage = this.storage();
    if (storage) tryStorage(() => storage.removeItem(PENDING_CREATE_KEY_PREFIX + key));
  }

  /** Forgets every entry, stored ones too; their watches run out without effect. */
  reset() {
    const storage = this.storage();
    if (storage) for (const key of this.storedKeys(storage)) tryStorage(() => storage.removeItem(key));
    this.entries = new Map();
    this.looked.clear();
    this.emit();
  }

  private run(queryClient: QueryClient, key: string, changes: readonly QueryKey[], entry: GivenUpCreate) {
    this.watched.add(entry);
    void watchUnsettledWrite(queryClient, changes, entry.watchEndsAt - this.now()).then((askedAt) => {
      if (this.entries.get(key) === entry) this.set(key, { ...entry, lastReadAskedAt: askedAt });
    });
  }

  private set(key: string, entry: GivenUpCreate | null) {
    const next = new Map(this.entries);
    if (entry) next.set(key, entry);
    else next.delete(key);
    this.entries = next;
    this.emit();
  }

  private emit() {
    this.listeners.forEach((listener) => listener());
  }

  private store(key: string, { reason, name, before, watchEndsAt }: GivenUpCreate) {
    const storage = this.storage();
    const record: Stored = { reason, name, before: [...before], watchEndsAt };
    if (storage) tryStorage(() => storage.setItem(PENDING_CREATE_KEY_PREFIX + key, JSON.stringify(record)));
  }

  private readStored(key: string): GivenUpCreate | null {
    const storage = this.storage();
    if (!storage) return null;
    this.sweep(storage);
    const stored = this.readRecord(storage, PENDING_CREATE_KEY_PREFIX + key);
    return stored && { reason: stored.reason, name: stored.name, before: new Set(stored.before), watchEndsAt: stored.watchEndsAt, lastReadAskedAt: null };
  }

  /** The stored record under `storageKey`; one that does not read back, or whose check ended long ago, goes. */
  private readRecord(storage: Storage, storageKey: string): Stored | null {
    const text = tryStorage(() => storage.getItem(storageKey));
    if (text === null) return null;
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      value = null;
    }
    const parsed = storedSchema.safeParse(value);
    if (parsed.success && parsed.data.watchEndsAt + ENDED_CHECK_KEPT_MS > this.now()) return parsed.data;
    tryStorage(() => storage.removeItem(storageKey));
    return null;
  }

  /** Once a page: drops the stored records of any place that no longer read or are past keeping. */
  private sweep(storage: Storage) {
    if (this.swept) return;
    this.swept = true;
    for (const key of this.storedKeys(storage)) this.readRecord(storage, key);
  }

  private storedKeys(storage: Storage): string[] {
    return (
      tryStorage(() => {
        const keys: string[] = [];
        for (let i = 0; i < storage.length; i++) {
          const key = storage.key(i);
          if (key?.startsWith(PENDING_CREATE_KEY_PREFIX)) keys.push(key);
        }
        return keys;
      }) ?? []
    );
  }
}

export const pendingCreates = new PendingCreates();
