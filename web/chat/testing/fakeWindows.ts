// Several windows of the app in one test: each with its own outbox over the
// one shared local storage, and Web Locks shared between them as the browser
// grants them, each window's locks let go when that window ends.
import { ChatOutbox, type OutboxAccount, type OutboxLocks } from "../outbox";

interface Request {
  window: number;
  grant: () => void;
}

/** Exclusive locks by name, granted in the order asked for. */
class SharedLocks {
  private readonly held = new Map<string, { window: number; release: () => void }>();
  private readonly queues = new Map<string, Request[]>();

  request(window: number, name: string, options: { signal?: AbortSignal }, granted: (lock: unknown) => Promise<void>): Promise<void> {
    return new Promise<void>((resolve, reject) => {
      const request: Request = {
        window,
        grant: () => {
          let done = false;
          const release = () => {
            if (done) return;
            done = true;
            this.held.delete(name);
            this.next(name);
          };
          this.held.set(name, { window, release });
          granted({ name }).then(
            () => (release(), resolve()),
            (error: unknown) => (release(), reject(error)),
          );
        },
      };
      options.signal?.addEventListener("abort", () => {
        const queue = this.queues.get(name) ?? [];
        if (!queue.includes(request)) return;
        queue.splice(queue.indexOf(request), 1);
        reject(new DOMException("aborted", "AbortError"));
      });
      this.queues.set(name, [...(this.queues.get(name) ?? []), request]);
      // Granted after the caller's turn, as the browser does.
      queueMicrotask(() => this.next(name));
    });
  }

  /** A window ends: the browser lets go of its locks and forgets what it asked for. */
  end(window: number): void {
    for (const [name, queue] of this.queues) this.queues.set(name, queue.filter((r) => r.window !== window));
    for (const { window: holder, release } of [...this.held.values()]) if (holder === window) release();
  }

  private next(name: string): void {
    if (this.held.has(name)) return;
    const request = this.queues.get(name)?.shift();
    request?.grant();
  }
}

export interface FakeWindow {
  outbox: ChatOutbox;
  /** The window closes or reloads: whatever it held is free for the others. */
  end(): void;
}

export function fakeWindows(): { open(account: OutboxAccount | null): FakeWindow } {
  const locks = new SharedLocks();
  let count = 0;
  return {
    open(account) {
      const window = ++count;
      const own: OutboxLocks = { request: (name, options, granted) => locks.request(window, name, options, granted) };
      const outbox = new ChatOutbox(() => storageHeardByOthers, () => own);
      outbox.setAccount(account);
      return { outbox, end: () => locks.end(window) };
    },
  };
}

const announce = (key: string, newValue: string | null) => window.dispatchEvent(new StorageEvent("storage", { key, newValue }));

/**
 * The shared storage, whose writes every window hears of as a browser tells
 * the other windows; the test's one document stands for all of them.
 */
const storageHeardByOthers: Storage = {
  get length() {
    return localStorage.length;
  },
  key: (index) => localStorage.key(index),
  getItem: (key) => localStorage.getItem(key),
  setItem: (key, value) => {
    localStorage.setItem(key, value);
    announce(key, value);
  },
  removeItem: (key) => {
    localStorage.removeItem(key);
    announce(key, null);
  },
  clear: () => localStorage.clear(),
};
