import { test, describe, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { fileURLToPath } from "node:url";
import { WebSocket } from "ws";

import { startFakePlatform, ok, raw } from "../index.js";

const probe = {
  register(router, state) {
    state.define("probe", () => ({ items: ["seed"] }));
    router.get("/probe/items", ({ state }) => ok(state.get("probe").items));
    router.post("/probe/items", ({ state, body, token }) => {
      state.get("probe").items.push(body.item);
      return ok({ added: body.item, token }, 201);
    });
    router.get("/probe/items/:id", ({ params }) => ok({ id: params.id }));
    router.get("/probe/items/special", () => ok("literal"));
    router.get("/probe/public", () => ok("open"), { public: true });
    router.delete("/probe/empty", () => raw(204));
    router.post("/probe/upload-slot", ({ state, body }) =>
      ok({
        uploadUrl: state.objects.presignUpload(body.key, { requiredHeaders: body.requiredHeaders }),
        downloadUrl: state.objects.presignDownload(body.key),
      }),
    );
  },
};

const echoSocket = {
  register(sockets) {
    sockets.on("/probe/ws", (socket) => socket.on("message", (data) => socket.send(`echo:${data}`)));
  },
};

const authed = { Authorization: "Bearer tok_1" };

describe("fake platform", () => {
  let platform;
  const call = (path, init = {}) => fetch(platform.url + path, init);
  const control = async (path, init = {}) => {
    const res = await call(`/__control/${path}`, {
      ...init,
      headers: { "Content-Type": "application/json" },
      body: init.body === undefined ? undefined : JSON.stringify(init.body),
    });
    return res.status === 204 ? null : (await res.json()).data;
  };

  before(async () => {
    platform = await startFakePlatform({ routes: [probe], sockets: [echoSocket] });
  });
  after(() => platform.close());
  beforeEach(() => control("reset", { method: "POST" }));

  test("binds to loopback on a free port", () => {
    assert.match(platform.url, /^http:\/\/127\.0\.0\.1:\d+$/);
    assert.ok(platform.port > 0);
  });

  test("demands a non-empty bearer except on public routes", async () => {
    const cases = [
      [{}, 401],
      [{ Authorization: "Bearer " }, 401],
      [{ Authorization: "Basic abc" }, 401],
      [{ Authorization: "Bearer anything" }, 200],
    ];
    for (const [headers, status] of cases) {
      const res = await call("/probe/items", { headers });
      assert.equal(res.status, status, JSON.stringify(headers));
      if (status === 401) assert.deepEqual(await res.json(), { message: "Unauthorized" });
    }
    assert.deepEqual(await (await call("/probe/public")).json(), { data: "open" });
  });

  test("answers in envelopes and routes literals before parameters", async () => {
    assert.deepEqual(await (await call("/probe/items/special", { headers: authed })).json(), { data: "literal" });
    assert.deepEqual(await (await call("/probe/items/a%2Fb", { headers: authed })).json(), { data: { id: "a/b" } });
    const missing = await call("/probe/nothing", { headers: authed });
    assert.equal(missing.status, 404);
    assert.equal(typeof (await missing.json()).message, "string");
    const wrongVerb = await call("/probe/items", { method: "PUT", headers: authed });
    assert.equal(wrongVerb.status, 405);
    const empty = await call("/probe/empty", { method: "DELETE", headers: authed });
    assert.equal(empty.status, 204);
    assert.equal(await empty.text(), "");
  });

  test("reset restores every seed and clears the log", async () => {
    const post = await call("/probe/items", {
      method: "POST",
      headers: { ...authed, "Content-Type": "application/json" },
      body: JSON.stringify({ item: "added" }),
    });
    assert.deepEqual(await post.json(), { data: { added: "added", token: "tok_1" } });
    assert.deepEqual(await control("state/probe"), { items: ["seed", "added"] });
    assert.equal((await control("log")).length, 1);

    await control("reset", { method: "POST" });
    assert.deepEqual(await control("state/probe"), { items: ["seed"] });
    assert.deepEqual(await control("log"), []);
  });

  test("state slices can be replaced for a scenario", async () => {
    await control("state/probe", { method: "PUT", body: { items: ["x", "y"] } });
    assert.deepEqual(await (await call("/probe/items", { headers: authed })).json(), { data: ["x", "y"] });
    const unknown = await call("/__control/state/nope");
    assert.equal(unknown.status, 404);
  });

  test("logs each request with its headers and body, control calls excluded", async () => {
    await call("/probe/items", {
      method: "POST",
      headers: { ...authed, "Content-Type": "application/json", "x-correlation-id": "cor_1" },
      body: JSON.stringify({ item: "z" }),
    });
    await control("state/probe");
    const [entry, ...rest] = await control("log");
    assert.equal(rest.length, 0);
    assert.equal(entry.method, "POST");
    assert.equal(entry.path, "/probe/items");
    assert.equal(entry.headers.authorization, "Bearer tok_1");
    assert.equal(entry.headers["x-correlation-id"], "cor_1");
    assert.deepEqual(entry.body, { item: "z" });
  });

  test("a body fault answers a route with exactly the body given, however wrong its shape", async () => {
    const body = { data: { items: [{ id: 7, name: { first: "A" } }, null] } };
    await control("inject", { method: "POST", body: { fault: "body", path: "/probe/items", body, times: 2 } });
    for (let i = 0; i < 2; i++) {
      const answer = await call("/probe/items", { headers: authed });
      assert.deepEqual([answer.status, await answer.json()], [200, body]);
    }
    const after = await call("/probe/items", { headers: authed });
    assert.notDeepEqual(await after.json(), body);

    const missing = await call("/__control/inject", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ fault: "body" }),
    });
    assert.equal(missing.status, 400);
  });

  test("a body fault numbers its answers where the body says {{n}}", async () => {
    const body = { data: { items: [], cursor: "page-{{n}}", again: "{{n}}{{n}}" } };
    await control("inject", { method: "POST", body: { fault: "body", path: "/probe/items", body, times: 3 } });
    const answers = [];
    for (let i = 0; i < 3; i++) answers.push((await (await call("/probe/items", { headers: authed })).json()).data);
    assert.deepEqual(
      answers.map((a) => [a.cursor, a.again]),
      [["page-1", "11"], ["page-2", "22"], ["page-3", "33"]],
    );
  });

  test("injected faults hit the next matching call only", async () => {
    await control("inject", { method: "POST", body: { fault: "status", status: 401 } });
    await control("inject", { method: "POST", body: { fault: "status", status: 500, message: "boom", path: "/probe/items" } });
    await control("inject", { method: "POST", body: { fault: "non-json", path: "/probe/public" } });

    const first = await call("/probe/items", { headers: authed });
    assert.equal(first.status, 401);
    const second = await call("/probe/items", { headers: authed });
    assert.deepEqual([second.status, await second.json()], [500, { message: "boom" }]);
    const third = await call("/probe/public");
    assert.equal(third.status, 200);
    await assert.rejects(third.json());
    const fourth = await call("/probe/items", { headers: authed });
    assert.equal(fourth.status, 200);

    const bad = await call("/__control/inject", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ fault: "explode" }),
    });
    assert.equal(bad.status, 400);
  });

  test("a hanging call stays open until reset", async () => {
    await control("inject", { method: "POST", body: { fault: "hang" } });
    const pending = call("/probe/items", { headers: authed }).then(
      () => "answered",
      () => "dropped",
    );
    const raced = await Promise.race([pending, new Promise((r) => setTimeout(() => r("open"), 150))]);
    assert.equal(raced, "open");
    await control("reset", { method: "POST" });
    assert.equal(await pending, "dropped");
  });

  test("a held call runs once released, even when its caller gave up meanwhile; reset drops one unrun", async () => {
    const post = (item, signal) =>
      call("/probe/items", { method: "POST", headers: { ...authed, "Content-Type": "application/json" }, body: JSON.stringify({ item }), signal });
    await control("inject", { method: "POST", body: { fault: "hold", method: "POST", path: "/probe/items", times: 2 } });
    const waiting = post("kept");
    const givenUp = new AbortController();
    const abandoned = post("abandoned", givenUp.signal).catch(() => "aborted");
    while ((await control("log")).filter((e) => e.method === "POST").length < 2) await new Promise((r) => setTimeout(r, 5));
    givenUp.abort();
    assert.equal(await abandoned, "aborted");
    while ((await control("log")).find((e) => e.body?.item === "abandoned")?.endTick == null) await new Promise((r) => setTimeout(r, 5));
    assert.deepEqual(await control("state/probe"), { items: ["seed"] });

    assert.deepEqual(await control("release", { method: "POST" }), { released: 2 });
    const answer = await waiting;
    assert.equal(answer.status, 201);
    assert.deepEqual((await control("state/probe")).items.sort(), ["abandoned", "kept", "seed"]);

    await control("inject", { method: "POST", body: { fault: "hold", method: "POST", path: "/probe/items" } });
    const dropped = post("never").then(() => "answered", () => "dropped");
    while (!(await control("log")).some((e) => e.body?.item === "never")) await new Promise((r) => setTimeout(r, 5));
    await control("reset", { method: "POST" });
    assert.equal(await dropped, "dropped");
    assert.deepEqual(await control("state/probe"), { items: ["seed"] });
  });

  test("a delayed call answers as usual once its time is up, and only that call waits", async () => {
    await control("inject", { method: "POST", body: { fault: "delay", ms: 400, method: "POST", path: "/probe/items" } });
    const delayed = call("/probe/items", {
      method: "POST",
      headers: { ...authed, "Content-Type": "application/json" },
      body: JSON.stringify({ item: "late" }),
    });
    const early = await call("/probe/items", { headers: authed });
    assert.deepEqual(await early.json(), { data: ["seed"] });
    const raced = await Promise.race([delayed.then(() => "answered"), new Promise((r) => setTimeout(() => r("open"), 100))]);
    assert.equal(raced, "open");
    const answer = await delayed;
    assert.deepEqual([answer.status, await answer.json()], [201, { data: { added: "late", token: "tok_1" } }]);
    assert.deepEqual(await control("state/probe"), { items: ["seed", "late"] });
  });

  test("a trickling call has run and answered its status, then its body never ends until reset", async () => {
    await control("inject", { method: "POST", body: { fault: "trickle", ms: 20, method: "POST", path: "/probe/items" } });
    const answer = await call("/probe/items", {
      method: "POST",
      headers: { ...authed, "Content-Type": "application/json" },
      body: JSON.stringify({ item: "trickled" }),
    });
    assert.equal(answer.status, 201);
    assert.deepEqual(await control("state/probe"), { items: ["seed", "trickled"] });
    const reader = answer.body.getReader();
    const first = await reader.read();
    assert.deepEqual([first.done, new TextDecoder().decode(first.value)], [false, " "]);
    const ended = (async () => {
      for (;;) if ((await reader.read().catch(() => ({ done: true }))).done) return "ended";
    })();
    const raced = await Promise.race([ended, new Promise((r) => setTimeout(() => r("open"), 150))]);
    assert.equal(raced, "open");
    await control("reset", { method: "POST" });
    assert.equal(await ended, "ended");
  });

  test("a hanging upgrade is accepted and never answered until reset, and faults for requests never reach sockets", async () => {
    await control("inject", { method: "POST", body: { fault: "status", status: 503 } });
    await control("inject", { method: "POST", body: { fault: "hang", method: "ws", path: "/probe/ws" } });
    const wsUrl = `${platform.url.replace("http", "ws")}/probe/ws`;
    const hung = new WebSocket(wsUrl);
    const events = [];
    hung.on("open", () => events.push("open"));
    hung.on("error", () => events.push("error"));
    const hungClosed = new Promise((resolve) => hung.on("close", resolve));
    while (!(await control("log")).some((e) => e.method === "WS")) await new Promise((r) => setTimeout(r, 5));

    const next = new WebSocket(wsUrl);
    await once(next, "open");
    next.close();
    assert.equal((await call("/probe/items", { headers: authed })).status, 503);

    await control("reset", { method: "POST" });
    await hungClosed;
    assert.deepEqual(events, ["error"]);

    const refused = await call("/__control/inject", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ fault: "status", method: "WS" }),
    });
    assert.equal(refused.status, 400);
  });

  test("the peak counts the matching requests open at one time", async () => {
    await control("inject", { method: "POST", body: { fault: "delay", ms: 300, method: "POST", path: "/probe/items", times: 3 } });
    const post = () =>
      call("/probe/items", { method: "POST", headers: { ...authed, "Content-Type": "application/json" }, body: JSON.stringify({ item: "x" }) });
    await Promise.all([post(), post()]);
    await post();
    await call("/probe/items", { headers: authed });
    assert.deepEqual(await control("peak?method=post&path=/probe/items"), { peak: 2 });
    assert.deepEqual(await control("peak?method=GET"), { peak: 1 });
    assert.deepEqual(await control("peak?path=/nothing"), { peak: 0 });
  });

  test("a delayed call is dropped by a reset, and a delay needs a sane time", async () => {
    await control("inject", { method: "POST", body: { fault: "delay", ms: 60_000 } });
    const pending = call("/probe/items", { headers: authed }).then(
      () => "answered",
      () => "dropped",
    );
    await new Promise((r) => setTimeout(r, 50));
    await control("reset", { method: "POST" });
    assert.equal(await pending, "dropped");

    for (const ms of [undefined, -1, 1.5, 60_001, "soon"]) {
      const res = await call("/__control/inject", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ fault: "delay", ms }),
      });
      assert.equal(res.status, 400, String(ms));
    }
  });

  describe("CORS", () => {
    const origins = [
      ["http://127.0.0.1:5173", true],
      ["http://localhost:4000", true],
      ["http://[::1]:8080", true],
      ["zelm-app://localhost", true],
      ["https://evil.example", false],
      ["http://localhost.evil.example", false],
      ["zelm-app://elsewhere", false],
    ];

    test("preflights succeed for loopback and the app's own origin only", async () => {
      for (const [origin, allowed] of origins) {
        const res = await call("/probe/items", {
          method: "OPTIONS",
          headers: {
            Origin: origin,
            "Access-Control-Request-Method": "POST",
            "Access-Control-Request-Headers": "authorization,content-type,x-correlation-id",
          },
        });
        assert.equal(res.status, allowed ? 204 : 403, origin);
        assert.equal(res.headers.get("access-control-allow-origin"), allowed ? origin : null, origin);
        if (allowed) assert.match(res.headers.get("access-control-allow-headers"), /x-correlation-id/);
      }
    });

    test("answers carry the allow-origin header for allowed origins, failures included", async () => {
      for (const [origin, allowed] of origins) {
        const res = await call("/probe/items", { headers: { Origin: origin } });
        assert.equal(res.status, 401);
        assert.equal(res.headers.get("access-control-allow-origin"), allowed ? origin : null, origin);
      }
    });
  });

  describe("object store", () => {
    const slot = async (key, requiredHeaders) => {
      const res = await call("/probe/upload-slot", {
        method: "POST",
        headers: { ...authed, "Content-Type": "application/json" },
        body: JSON.stringify({ key, requiredHeaders }),
      });
      return (await res.json()).data;
    };

    test("a presigned upload can be downloaded without a bearer", async () => {
      const { uploadUrl, downloadUrl } = await slot("agents/a 1/avatar.png");
      const put = await fetch(uploadUrl, { method: "PUT", headers: { "Content-Type": "image/png" }, body: "PNGDATA" });
      assert.equal(put.status, 200);
      const get = await fetch(downloadUrl);
      assert.equal(get.status, 200);
      assert.equal(get.headers.get("content-type"), "image/png");
      assert.equal(await get.text(), "PNGDATA");
      assert.deepEqual(await control("objects"), ["agents/a 1/avatar.png"]);
      const [logged] = await control("log").then((log) => log.filter((e) => e.method === "PUT"));
      assert.deepEqual(logged.body, { bytes: 7 });
    });

    test("refuses forged, reused, cross-method and header-less transfers", async () => {
      const { uploadUrl, downloadUrl } = await slot("docs/a.md", { "x-amz-meta-owner": "o1" });
      const forged = uploadUrl.replace(/X-Signature=[0-9a-f]+/, "X-Signature=00");
      assert.equal((await fetch(forged, { method: "PUT", body: "x" })).status, 403);
      assert.equal((await fetch(uploadUrl, { method: "PUT", body: "x" })).status, 403, "missing required header");
      assert.equal((await fetch(downloadUrl, { method: "PUT", body: "x" })).status, 403, "download URL used to upload");
      assert.equal((await fetch(downloadUrl)).status, 404, "nothing stored yet");
      const headers = { "x-amz-meta-owner": "o1", "Content-Type": "text/markdown" };
      assert.equal((await fetch(uploadUrl, { method: "PUT", headers, body: "# A" })).status, 200);
      assert.equal((await fetch(uploadUrl, { method: "PUT", headers, body: "# B" })).status, 403, "reused");
      assert.equal(await (await fetch(downloadUrl)).text(), "# A");
    });
  });

  test("WebSocket modules are served by path on the same server", async () => {
    const socket = new WebSocket(`${platform.url.replace("http", "ws")}/probe/ws`);
    await once(socket, "open");
    socket.send("hi");
    const [reply] = await once(socket, "message");
    assert.equal(String(reply), "echo:hi");
    socket.close();

    const stray = new WebSocket(`${platform.url.replace("http", "ws")}/nowhere`);
    const [error] = await once(stray, "error");
    assert.match(String(error.message), /404/);
  });
});

test("the start command prints its port first and serves on it", async () => {
  const child = spawn(process.execPath, [fileURLToPath(new URL("../server.js", import.meta.url)), "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  try {
    const [chunk] = await once(child.stdout, "data");
    const match = /^listening (\d+)\n/.exec(String(chunk));
    assert.ok(match, String(chunk));
    const res = await fetch(`http://127.0.0.1:${match[1]}/__control/log`);
    assert.deepEqual(await res.json(), { data: [] });
  } finally {
    child.kill("SIGTERM");
    await once(child, "exit");
  }
});
