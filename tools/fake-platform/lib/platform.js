import { createServer } from "node:http";
import { readdir } from "node:fs/promises";
import { fileURLToPath, pathToFileURL } from "node:url";
import { WebSocketServer } from "ws";

import { Router, fail } from "./router.js";
import { State } from "./state.js";
import { ObjectStore, OBJECTS_PREFIX } from "./objects.js";
import { CONTROL_PREFIX, Faults, RequestLog, controlRouter } from "./control.js";
import { corsHeaders, handlePreflight, isAllowedOrigin } from "./cors.js";
import { SocketRoutes } from "./sockets.js";
import { workspaceOf } from "./tokens.js";

const ROUTES_DIR = new URL("../routes/", import.meta.url);
const WS_DIR = new URL("../ws/", import.meta.url);

/**
 * A module of REST routes (routes/*.js) or of WebSocket endpoints (ws/*.js):
 * `register(router, state)` or `register(sockets, state)`. The object store is
 * reachable as `state.objects` from both.
 * @typedef {{ register: (target: any, state: State) => void }} PlatformModule
 */

/**
 * Start the stand-in on loopback.
 * @param {{ port?: number, host?: string, routes?: PlatformModule[], sockets?: PlatformModule[], quiet?: boolean }} [options]
 *   `routes` and `sockets` add modules beside the ones found in routes/ and ws/.
 * @returns {Promise<{ url: string, port: number, state: State, log: RequestLog, faults: Faults, objects: ObjectStore, release: () => number, close: () => Promise<void> }>}
 */
export async function startFakePlatform(options = {}) {
  const { port = 0, host = "127.0.0.1", quiet = true } = options;

  const state = new State();
  const objects = new ObjectStore();
  state.objects = objects;
  const log = new RequestLog();
  const faults = new Faults();
  const router = new Router();
  const sockets = new SocketRoutes();

  for (const module of [...(await loadModules(ROUTES_DIR)), ...(options.routes ?? [])]) module.register(router, state);
  for (const module of [...(await loadModules(WS_DIR)), ...(options.sockets ?? [])]) module.register(sockets, state);

  /** Responses and upgrading sockets held open by a "hang" fault; ended on reset and close. */
  const hanging = new Set();
  /** Timers of "delay" faults; their requests are dropped on reset and close like hanging ones. */
  const delayed = new Map();
  /** Requests of "hold" faults, each waiting to be told whether to go on. */
  const held = new Set();
  const releaseHeld = () => {
    const released = held.size;
    for (const goOn of held) goOn(true);
    held.clear();
    return released;
  };
  const releaseHanging = () => {
    for (const res of hanging) res.destroy();
    hanging.clear();
    for (const goOn of held) goOn(false);
    held.clear();
    for (const [timer, { res, resolve }] of delayed) {
      clearTimeout(timer);
      res.destroy();
      resolve(false);
    }
    delayed.clear();
  };
  const control = controlRouter({ state, log, faults, objects, onReset: releaseHanging, onRelease: releaseHeld });

  const server = createServer((req, res) => {
    handle(req, res).catch((error) => {
      if (!quiet) console.error(error);
      if (!res.headersSent) send(req, res, fail(500, error instanceof Error ? error.message : "Internal error"));
      else res.destroy();
    });
  });
  // A client reuses an idle connection until shortly before the server's
  // keep-alive ends; on a busy machine its clock lags and it can send on a
  // connection the server is closing. A long keep-alive keeps the two apart.
  server.keepAliveTimeout = 60_000;

  async function handle(req, res) {
    if (handlePreflight(req, res)) return;
    const url = new URL(req.url ?? "/", "http://stand-in");
    const method = req.method ?? "GET";
    const path = url.pathname;
    const rawBody = await readBody(req);
    const ctxBase = { method, path, query: url.searchParams, headers: req.headers, rawBody, baseUrl: objects.baseUrl, state };

    if (path.startsWith(CONTROL_PREFIX)) {
      return send(req, res, await dispatch(control, { ...ctxBase, body: parseBody(req, rawBody) }, true));
    }

    const ended = log.add({ method, path, query: url.search, headers: req.headers, body: bodyForLog(req, rawBody) });
    res.on("close", ended);
    let callerGone = false;
    res.on("close", () => (callerGone = !res.writableFinished));

    const injection = faults.take(method, path);
    if (["hang", "hold", "delay", "trickle"].includes(injection?.fault)) ended.stalled(true);
    if (injection?.fault === "hang") {
      hanging.add(res);
      res.on("close", () => hanging.delete(res));
      return;
    }
    if (injection?.fault === "hold") {
      // Like a platform that finishes work its caller gave up on: once
      // released the route runs whether or not the caller still waits.
      const goOn = await new Promise((resolve) => held.add(resolve));
      ended.stalled(false);
      if (!goOn) {
        res.destroy();
        return;
      }
    }
    if (injection?.fault === "delay") {
      // The route answers as usual once the time is up, unless the caller gave up first.
      const answered = await new Promise((resolve) => {
        const timer = setTimeout(() => {
          delayed.delete(timer);
          resolve(true);
        }, injection.ms);
        delayed.set(timer, { res, resolve });
        res.on("close", () => {
          if (delayed.delete(timer)) {
            clearTimeout(timer);
            resolve(false);
          }
        });
      });
      if (!answered) return;
      ended.stalled(false);
    }
    if (injection?.fault === "non-json") {
      return send(req, res, { status: injection.status, text: "<html>Bad gateway</html>", headers: { "Content-Type": "text/html" } });
    }
    if (injection?.fault === "body") {
      // "{{n}}" numbers the answers, so a body can name a new page cursor every time.
      const text = JSON.stringify(injection.body).replaceAll("{{n}}", String(injection.taken));
      return send(req, res, { status: injection.status, text, headers: { "Content-Type": "application/json" } });
    }
    if (injection && injection.fault === "status") return send(req, res, fail(injection.status, injection.message ?? defaultMessage(injection.status)));

    const answer = path.startsWith(OBJECTS_PREFIX)
      ? objects.serve(method, path, url.searchParams, req.headers, rawBody)
      : await dispatch(router, { ...ctxBase, body: parseBody(req, rawBody) }, false, state);
    if (callerGone) return;
    if (injection?.fault === "trickle") {
      // The route has run (an upload is stored); its status and headers go
      // out at once, and then a body that never ends: a byte now and then.
      res.writeHead(answer.status, { ...corsHeaders(req), ...(answer.headers ?? {}) });
      res.flushHeaders();
      const timer = setInterval(() => res.write(" "), injection.ms);
      hanging.add(res);
      res.on("close", () => {
        clearInterval(timer);
        hanging.delete(res);
      });
      return;
    }
    send(req, res, answer);
  }

  server.on("upgrade", (req, socket, head) => {
    const url = new URL(req.url ?? "/", "http://stand-in");
    const handler = sockets.find(url.pathname);
    const origin = req.headers.origin;
    if (!handler || (origin && !isAllowedOrigin(origin))) {
      socket.end(`HTTP/1.1 ${handler ? 403 : 404} ${handler ? "Forbidden" : "Not Found"}\r\n\r\n`);
      return;
    }
    log.add({ method: "WS", path: url.pathname, query: url.search, headers: req.headers, body: undefined });
    if (faults.takeUpgrade(url.pathname)) {
      // The connection is accepted and the upgrade never answered.
      hanging.add(socket);
      socket.on("close", () => hanging.delete(socket));
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => handler(ws, req, { url, state, log }));
  });
  const wss = new WebSocketServer({ noServer: true });

  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      server.off("error", reject);
      resolve(undefined);
    });
  });
  const address = server.address();
  const boundPort = typeof address === "object" && address ? address.port : port;
  const url = `http://${host.includes(":") ? `[${host}]` : host}:${boundPort}`;
  objects.baseUrl = url;

  return {
    url,
    port: boundPort,
    state,
    log,
    faults,
    objects,
    release: releaseHeld,
    close: async () => {
      releaseHanging();
      for (const client of wss.clients) client.terminate();
      await new Promise((resolve) => {
        server.close(() => resolve(undefined));
        server.closeAllConnections();
      });
    },
  };
}

async function dispatch(router, ctx, isControl, state) {
  const found = router.match(ctx.method, ctx.path);
  if (!found) return fail(404, `No route for ${ctx.method} ${ctx.path}`);
  if ("allowed" in found) return { ...fail(405, "Method not allowed"), headers: { Allow: found.allowed.join(", ") } };
  let token = null;
  if (!isControl && !found.options.public) {
    token = bearerToken(ctx.headers.authorization);
    if (!token) return fail(401, "Unauthorized");
  }
  const handle = () => found.handler({ ...ctx, params: found.params, token });
  return state ? state.within(workspaceOf(token), handle) : handle();
}

/** Any non-empty bearer is a signed-in user; the token itself names the session. */
function bearerToken(header) {
  const match = /^Bearer (.+)$/.exec(header ?? "");
  const token = match?.[1].trim();
  return token ? token : null;
}

function defaultMessage(status) {
  return status === 401 ? "Unauthorized" : `Injected error ${status}`;
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on("data", (chunk) => chunks.push(chunk));
    req.on("end", () => resolve(Buffer.concat(chunks)));
    req.on("error", reject);
  });
}

/**
 * JSON when it parses; the client labels every request JSON, raw file
 * uploads included, so anything else stays text for the handler to read.
 */
function parseBody(req, rawBody) {
  if (rawBody.length === 0) return undefined;
  const text = rawBody.toString("utf8");
  if ((req.headers["content-type"] ?? "").includes("json")) {
    try {
      return JSON.parse(text);
    } catch {
      return text;
    }
  }
  return text;
}

function bodyForLog(req, rawBody) {
  if (rawBody.length === 0) return undefined;
  if (req.url?.startsWith(OBJECTS_PREFIX)) return { bytes: rawBody.length };
  return parseBody(req, rawBody);
}

function send(req, res, reply) {
  const headers = { ...corsHeaders(req), ...(reply.headers ?? {}) };
  if (reply.text !== undefined) {
    res.writeHead(reply.status, { "Content-Type": "text/plain; charset=utf-8", ...headers });
    res.end(reply.text);
  } else if (reply.body !== undefined) {
    res.writeHead(reply.status, { "Content-Type": "application/json", ...headers });
    res.end(JSON.stringify(reply.body));
  } else {
    res.writeHead(reply.status, headers);
    res.end();
  }
}

async function loadModules(dir) {
  let names;
  try {
    names = await readdir(fileURLToPath(dir));
  } catch {
    return [];
  }
  const modules = [];
  for (const name of names.filter((n) => n.endsWith(".js") && !n.endsWith(".test.js")).sort()) {
    const module = await import(pathToFileURL(fileURLToPath(new URL(name, dir))).href);
    if (typeof module.register !== "function") throw new Error(`${name} exports no register()`);
    modules.push(module);
  }
  return modules;
}
