import type { ChatTransportSnapshot } from "../types";

export const CALL_SESSION_WAIT_MS = 8_000;

interface SnapshotSource {
  subscribe(listener: (snapshot: ChatTransportSnapshot) => void): () => void;
  getSnapshot(): ChatTransportSnapshot;
}

export interface SessionWait {
  /** The new session's id; rejects on a transport error, after the wait, or when cancelled. */
  promise: Promise<string>;
  cancel: () => void;
}

/** Waits for the transport's snapshot to carry a session id. */
export function waitForSessionId(transport: SnapshotSource, timeoutMs = CALL_SESSION_WAIT_MS): SessionWait {
  let cancel = () => {};
  const promise = new Promise<string>((resolve, reject) => {
    let unsubscribe = () => {};
    const timer = setTimeout(() => settle(new Error("timed out")), timeoutMs);
    function settle(outcome: string | Error) {
      clearTimeout(timer);
      unsubscribe();
      cancel = () => {};
      if (typeof outcome === "string") resolve(outcome);
      else reject(outcome);
    }
    const check = (snapshot: ChatTransportSnapshot) => {
      if (snapshot.sessionId) settle(snapshot.sessionId);
      else if (snapshot.status === "error") settle(new Error(snapshot.error ?? "error"));
    };
    cancel = () => settle(new Error("cancelled"));
    unsubscribe = transport.subscribe(check);
    check(transport.getSnapshot());
  });
  return { promise, cancel: () => cancel() };
}
