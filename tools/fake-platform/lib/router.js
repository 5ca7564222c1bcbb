// Method + path routing for the REST stand-in. Patterns use ":name" segments;
// handlers get a context and return a reply made by ok(), fail() or raw().

/**
 * @typedef {{ status: number, body?: unknown, headers?: Record<string, string>, text?: string | Buffer }} Reply
 * @typedef {{
 *   method: string, path: string, params: Record<string, string>, query: URLSearchParams,
 *   headers: import("node:http").IncomingHttpHeaders, body: unknown, rawBody: Buffer,
 *   token: string | null, baseUrl: string, state: import("./state.js").State
 * }} RouteContext
 * @typedef {(ctx: RouteContext) => Reply | Promise<Reply>} Handler
 * @typedef {{ public?: boolean }} RouteOptions
 */

/** A `{data}` envelope with status 200 (or the given one). */
export function ok(data, status = 200) {
  return { status, body: { data } };
}

/** A `{message}` envelope. */
export function fail(status, message) {
  return { status, body: { message } };
}

/** Anything else: a non-envelope JSON body, a text body, or no body at all. */
export function raw(status, { body, text, headers } = {}) {
  return { status, body, text, headers };
}

export class Router {
  constructor() {
    /** @type {{ method: string, segments: string[], handler: Handler, options: RouteOptions }[]} */
    this.routes = [];
  }

  /** @param {string} method @param {string} pattern @param {Handler} handler @param {RouteOptions} [options] */
  add(method, pattern, handler, options = {}) {
    this.routes.push({ method: method.toUpperCase(), segments: split(pattern), handler, options });
    return this;
  }

  get(pattern, handler, options) { return this.add("GET", pattern, handler, options); }
  post(pattern, handler, options) { return this.add("POST", pattern, handler, options); }
  put(pattern, handler, options) { return this.add("PUT", pattern, handler, options); }
  patch(pattern, handler, options) { return this.add("PATCH", pattern, handler, options); }
  delete(pattern, handler, options) { return this.add("DELETE", pattern, handler, options); }

  /**
   * The route for a request. Literal segments beat ":param" ones, so
   * "/agents/online" is found before "/agents/:agentId" whatever the order of
   * registration.
   * @returns {{ handler: Handler, options: RouteOptions, params: Record<string, string> } | { allowed: string[] } | null}
   */
  match(method, path) {
    const parts = split(path);
    let best = null;
    const allowed = new Set();
    for (const route of this.routes) {
      const params = matchSegments(route.segments, parts);
      if (!params) continue;
      if (route.method !== method) { allowed.add(route.method); continue; }
      const score = route.segments.filter((s) => !s.startsWith(":")).length;
      if (!best || score > best.score) best = { score, route, params };
    }
    if (best) return { handler: best.route.handler, options: best.route.options, params: best.params };
    return allowed.size ? { allowed: [...allowed] } : null;
  }
}

function split(path) {
  return path.split("/").filter(Boolean);
}

function matchSegments(pattern, parts) {
  if (pattern.length !== parts.length) return null;
  const params = {};
  for (let i = 0; i < pattern.length; i++) {
    if (pattern[i].startsWith(":")) {
      try {
        params[pattern[i].slice(1)] = decodeURIComponent(parts[i]);
      } catch {
        return null;
      }
    } else if (pattern[i] !== parts[i]) {
      return null;
    }
  }
  return params;
}
