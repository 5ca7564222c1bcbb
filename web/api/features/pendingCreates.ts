import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { watchUnsettledWrite } from "./unsettledWrites";

/**
 * Why the app stopped waiting for a create's answer: it did not come in time,
 * or the user closed the dialog while it was out. Either way the platform
 * may have made the record.
 */
export type GiveUpReason = "timedOut" | "left";

/**
 * A create given up on: why, the name it sent, the ids listed just before
 * it, and, once the watch is over, when its last read was asked for.
 */
export interface GivenUpCreate {
  reason: GiveUpReason;
  name: string;
  before: ReadonlySet<string>;
  lastReadAskedAt: number | null;
}

/**
 * Where a given-up create would be listed: the account and organisation it
 * was sent for, and the query key of the list that holds that level.
 */
export const pendingCreateKey = (account: string | null, org: string | null, level: QueryKey): string => JSON.stringify([account, org, level]);

type Listener = () => void;
type Entries = ReadonlyMap<string, GivenUpCreate>;

/**
 * The creates given up on that may still land, for as long as the app runs.
 * They belong to the app and not to the dialog that sent them: a dialog or
 * wizard opened later for the same place finds the create still being
 * checked. Kept apart from the query cache, which is thrown away when the
 * organisation or the signed-in user changes.
 */
class PendingCreates {
  private entries: Entries = new Map();
  private readonly listeners = new Set<Listener>();

  subscribe = (listener: Listener) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  get = (key: string): GivenUpCreate | null => this.entries.get(key) ?? null;

  /**
   * Records a create given up on under `key` and has `changes` read again
   * for as long as it may land (see `watchUnsettledWrite`). A later create
   * under the same key replaces it, and this watch's end then changes nothing.
   */
  watch(queryClient: QueryClient, key: string, changes: readonly QueryKey[], sent: Omit<GivenUpCreate, "lastReadAskedAt">) {
    const entry: GivenUpCreate = { ...sent, lastReadAskedAt: null };
    this.set(key, entry);
    void watchUnsettledWrite(queryClient, changes).then((askedAt) => {
      if (this.entries.get(key) === entry) this.set(key, { ...entry, lastReadAskedAt: askedAt });
    });
  }

  clear(key: string) {
    if (this.entries.has(key)) this.set(key, null);
  }

  /** Forgets every entry; their watches run out without effect. */
  reset() {
    this.entries = new Map();
    this.emit();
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
}

export const pendingCreates = new PendingCreates();
