// The control endpoint that tests and the demo drive: reset, the request log,
// error injection and direct access to state slices. It needs no bearer and
// is never logged or subject to injected faults.

import { Router, ok, fail, raw } from "./router.js";

export const CONTROL_PREFIX = "/__control/";
const LOG_LIMIT = 2000;
/** Longest "delay" fault; anything longer is a "hang". */
const MAX_DELAY_MS = 60_000;

/**
 * One injected fault, taken by the next request that matches it; `taken`
 * counts the requests it has answered.
 * @typedef {{ fault: "status" | "non-json" | "hang" | "hold" | "delay" | "body" | "trickle", status: number, ms?: number, message?: string, body?: unknown, method?: string, path?: string, exact?: boolean, times: number, taken: number }} Injection
 *
 * Method "WS" addresses WebSocket upgrades instead of requests; they only hang.
 */

export class Faults {
  constructor() {
    /** @type {Injection[]} */
    this.queue = [];
  }

  add(spec) {
    const fault = spec.fault ?? "status";
    if (!["status", "non-json", "hang", "hold", "delay", "body", "trickle"].includes(fault)) throw new Error(`unknown fault "${fault}"`);
    const status = Number(spec.status ?? (fault === "non-json" || fault === "body" ? 200 : 500));
    if (!Number.isInteger(status) || status < 200 || status > 599) throw new Error("status must be 200-599");
    const times = Number(spec.times ?? 1);
    if (!Number.isInteger(times) || times < 1) throw new Error("times must be a positive integer");
    const method = typeof spec.method === "string" ? spec.method.toUpperCase() : undefined;
    if (method === "WS" && fault !== "hang") throw new Error("a WebSocket upgrade can only hang");
    const injection = { fault, status, times, taken: 0 };
    if (fault === "delay" || fault === "trickle") {
      const ms = Number(spec.ms);
      if (!Number.isInteger(ms) || ms < (fault === "delay" ? 0 : 1) || ms > MAX_DELAY_MS) throw new Error(`ms must be an integer ${fault === "delay" ? 0 : 1}-${MAX_DELAY_MS}`);
      injection.ms = ms;
    }
    if (fault === "body") {
      if (!("body" in spec)) throw new Error("a body fault needs a body");
      injection.body = spec.body;
    }
    if (typeof spec.message === "string") injection.message = spec.message;
    if (method) injection.method = method;
    if (typeof spec.path === "string") injection.path = spec.path;
    if (spec.exact === true) injection.exact = true;
    this.queue.push(injection);
    return injection;
  }

  /** The fault for this request, if one is waiting; a request path matches by prefix, or whole with `exact`. */
  take(method, path) {
    return this.takeWhere((i) => !i.method || i.method === method, path);
  }

  /** The fault for a WebSocket upgrade: only one injected for method "WS", so no fault meant for a request is taken by a socket. */
  takeUpgrade(path) {
    return this.takeWhere((i) => i.method === "WS", path);
  }

  takeWhere(methodMatches, path) {
    const index = this.queue.findIndex(
      (i) => methodMatches(i) && (!i.path || (i.exact ? path === i.path : path.startsWith(i.path))),
    );
    if (index < 0) return null;
    const injection = this.queue[index];
    injection.taken++;
    if (--injection.times === 0) this.queue.splice(index, 1);
    return injection;
  }

  clear() {
    this.queue = [];
  }
}

export class RequestLog {
  constructor() {
    this.entries = [];
    this.seq = 0;
    /** Orders every start and end of a request, for counting overlaps. */
    this.tick = 0;
  }

  /**
   * Records a request as started; call the returned function once its answer
   * is over, and its `stalled(on)` while a fault keeps it from being answered
   * (the entry's `stalled`).
   */
  add(entry) {
    const logged = { seq: ++this.seq, time: new Date().toISOString(), ...entry, startTick: ++this.tick, endTick: null, stalled: false };
    this.entries.push(logged);
    if (this.entries.length > LOG_LIMIT) this.entries.splice(0, this.entries.length - LOG_LIMIT);
    const ended = () => {
      logged.endTick ??= ++this.tick;
    };
    ended.stalled = (on) => {
      logged.stalled = on;
    };
    return ended;
  }

  /** The most requests matching `method` and the `path` prefix that were open at one time. */
  peak({ method, path } = {}) {
    const events = [];
    for (const e of this.entries) {
      if ((method && e.method !== method) || (path && !e.path.startsWith(path))) continue;
      events.push([e.startTick, 1], [e.endTick ?? Infinity, -1]);
    }
    events.sort((a, b) => a[0] - b[0]);
    let open = 0;
    let most = 0;
    for (const [, step] of events) most = Math.max(most, (open += step));
    return most;
  }

  clear() {
    this.entries = [];
  }
}

/** @param {{ state: import("./state.js").State, log: RequestLog, faults: Faults, objects: import("./objects.js").ObjectStore, onReset: () => void, onRelease: () => number }} platform */
export function controlRouter({ state, log, faults, objects, onReset, onRelease }) {
  const router = new Router();
  const c = (path) => CONTROL_PREFIX + path;

  router.post(c("reset"), () => {
    state.reset();
    log.clear();
    faults.clear();
    objects.clear();
    onReset();
    return raw(204);
  });

  router.get(c("log"), () => ok(log.entries));
  router.delete(c("log"), () => {
    log.clear();
    return raw(204);
  });

  router.get(c("peak"), ({ query }) =>
    ok({ peak: log.peak({ method: query.get("method")?.toUpperCase() || undefined, path: query.get("path") || undefined }) }),
  );

  router.post(c("inject"), ({ body }) => {
    try {
      return ok(faults.add(body ?? {}));
    } catch (error) {
      return fail(400, error.message);
    }
  });
  router.get(c("inject"), () => ok(faults.queue));
  router.post(c("release"), () => ok({ released: onRelease() }));
  router.delete(c("inject"), () => {
    faults.clear();
    return raw(204);
  });

  router.get(c("state"), () => ok(state.names()));
  router.get(c("state/:name"), ({ params }) =>
    state.has(params.name) ? ok(state.get(params.name)) : fail(404, `Unknown state slice ${params.name}`),
  );
  router.put(c("state/:name"), ({ params, body }) => {
    if (!state.has(params.name)) return fail(404, `Unknown state slice ${params.name}`);
    state.set(params.name, body);
    return ok(state.get(params.name));
  });

  router.get(c("objects"), () => ok(objects.keys()));

  return router;
}
