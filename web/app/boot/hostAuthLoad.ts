// Loading the auth client inside the host, which needs the hosted auth
// service. Out of reach, the load says so and tries again: when asked, when
// the machine comes back online and every little while, so the page goes on
// by itself once the service answers. The SDK keeps one client per page, so
// only the newest attempt counts: starting one aborts the one before, whose
// answer is never used.
import { AuthServiceUnreachable } from "../../auth/unreachable";
import type { HostAuthClient } from "../../auth/types";

export type HostAuthLoadState =
  | { status: "loading" }
  | { status: "unreachable"; retrying: boolean }
  | { status: "failed" }
  | { status: "ready"; client: HostAuthClient };

export interface HostAuthLoadTiming {
  /**
   * An attempt still unanswered after this long is given up as out of reach
   * (a service that takes the connection and never answers): the next
   * attempt may start. Its late answer is still taken while no newer attempt
   * has started.
   */
  answerWithinMs: number;
  /** After an attempt failed or was given up for want of the service, the next one starts this much later. */
  retryAfterMs: number;
}

// Online, the SDK gives up on an unreachable service within seconds; offline
// it keeps trying for over half a minute, too long to leave a bare spinner.
export const HOST_AUTH_TIMING: HostAuthLoadTiming = { answerWithinMs: 10_000, retryAfterMs: 15_000 };

/** Loads the client; `signal` aborts when a newer attempt replaces this one. */
export type HostAuthLoader = (signal: AbortSignal) => Promise<HostAuthClient>;

export interface HostAuthLoad {
  subscribe(listener: () => void): () => void;
  getSnapshot(): HostAuthLoadState;
  /** Starts an attempt unless one runs within its limit or the load is over; the first call starts the load. */
  retry(): void;
}

interface Attempt {
  controller: AbortController;
  /** Within its limit: no other attempt starts meanwhile. */
  awaited: boolean;
}

export function createHostAuthLoad(load: HostAuthLoader, timing = HOST_AUTH_TIMING): HostAuthLoad {
  let state: HostAuthLoadState = { status: "loading" };
  let newest: Attempt | null = null;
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
  const outOfReach = () => {
    set({ status: "unreachable", retrying: false });
    clearTimeout(nextAttempt);
    nextAttempt = setTimeout(retry, timing.retryAfterMs);
  };

  function retry(): void {
    if (over() || newest?.awaited) return;
    if (!started) {
      started = true;
      window.addEventListener("online", retry);
    }
    clearTimeout(nextAttempt);
    if (state.status === "unreachable" && !state.retrying) set({ status: "unreachable", retrying: true });

    newest?.controller.abort();
    const attempt: Attempt = { controller: new AbortController(), awaited: true };
    newest = attempt;
    clearTimeout(answerLimit);
    answerLimit = setTimeout(() => {
      attempt.awaited = false;
      outOfReach();
    }, timing.answerWithinMs);

    // Called at once; a loader that throws fails the attempt like one that rejects.
    new Promise<HostAuthClient>((resolve) => resolve(load(attempt.controller.signal))).then(
      (client) => {
        if (newest !== attempt) return;
        stop();
        set({ status: "ready", client });
      },
      (error: unknown) => {
        if (newest !== attempt) return;
        const awaited = attempt.awaited;
        attempt.awaited = false;
        clearTimeout(answerLimit);
        if (error instanceof AuthServiceUnreachable) {
          // Given up already: the screen says so and the next attempt is due.
          if (awaited) outOfReach();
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
