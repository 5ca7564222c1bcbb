// Loading the auth client inside the host, which needs the hosted auth
// service. Out of reach, the load says so and tries again: when asked, when
// the machine comes back online and every little while, so the page goes on
// by itself once the service answers. Only one attempt runs at a time: the
// SDK keeps one client per page.
import { AuthServiceUnreachable } from "../../auth/unreachable";
import type { HostAuthClient } from "../../auth/types";

export type HostAuthLoadState =
  | { status: "loading" }
  | { status: "unreachable"; retrying: boolean }
  | { status: "failed" }
  | { status: "ready"; client: HostAuthClient };

export interface HostAuthLoadTiming {
  /** An attempt still unanswered after this long counts as out of reach, though it goes on. */
  answerWithinMs: number;
  /** After an attempt failed for want of the service, the next one starts this much later. */
  retryAfterMs: number;
}

// Online, the SDK gives up on an unreachable service within seconds; offline
// it keeps trying for over half a minute, too long to leave a bare spinner.
export const HOST_AUTH_TIMING: HostAuthLoadTiming = { answerWithinMs: 10_000, retryAfterMs: 15_000 };

export interface HostAuthLoad {
  subscribe(listener: () => void): () => void;
  getSnapshot(): HostAuthLoadState;
  /** Starts an attempt unless one runs or the load is over; the first call starts the load. */
  retry(): void;
}

export function createHostAuthLoad(load: () => Promise<HostAuthClient>, timing = HOST_AUTH_TIMING): HostAuthLoad {
  let state: HostAuthLoadState = { status: "loading" };
  let attempt: Promise<HostAuthClient> | null = null;
  let answerLimit: ReturnType<typeof setTimeout> | undefined;
  let nextAttempt: ReturnType<typeof setTimeout> | undefined;
  let started = false;
  const listeners = new Set<() => void>();

  const set = (next: HostAuthLoadState) => {
    state = next;
    for (const listener of [...listeners]) listener();
  };
  const over = () => state.status === "ready" || state.status === "failed";
  const stop = () => {
    clearTimeout(answerLimit);
    clearTimeout(nextAttempt);
    window.removeEventListener("online", retry);
  };

  function retry(): void {
    if (over()) return;
    if (!started) {
      started = true;
      window.addEventListener("online", retry);
    }
    clearTimeout(nextAttempt);
    if (state.status === "unreachable" && !state.retrying) set({ status: "unreachable", retrying: true });
    clearTimeout(answerLimit);
    answerLimit = setTimeout(() => set({ status: "unreachable", retrying: false }), timing.answerWithinMs);
    if (attempt) return;
    const current = load();
    attempt = current;
    current.then(
      (client) => {
        attempt = null;
        stop();
        set({ status: "ready", client });
      },
      (error: unknown) => {
        attempt = null;
        clearTimeout(answerLimit);
        if (error instanceof AuthServiceUnreachable) {
          set({ status: "unreachable", retrying: false });
          nextAttempt = setTimeout(retry, timing.retryAfterMs);
          return;
        }
        console.error("[AuthProvider] auth client failed to load:", error);
        stop();
        set({ status: "failed" });
      },
    );
  }

  return {
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    getSnapshot: () => state,
    retry,
  };
}
