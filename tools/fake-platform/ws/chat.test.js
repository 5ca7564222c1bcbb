import { test, describe, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { once } from "node:events";
import { WebSocket } from "ws";

import { startFakePlatform } from "../index.js";

describe("chat session socket", () => {
  let platform;
  const post = async (path, body) => {
    const res = await fetch(platform.url + path, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body ?? {}),
    });
    return res.status === 204 ? null : (await res.json()).data;
  };
  const get = async (path) => (await (await fetch(platform.url + path)).json()).data;
  const setConfig = (config) =>
    fetch(`${platform.url}/__control/state/chat`, {
      method: "PUT",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(config),
    });

  /** Opens a session socket and collects its frames and its close. */
  function connect(query = "token=tok&agentId=ag_1&mode=chat&client=desktop") {
    const socket = new WebSocket(`${platform.url.replace("http", "ws")}/zelm/session?${query}`);
    const frames = [];
    const closed = new Promise((resolve) => socket.on("close", (code, reason) => resolve({ code, reason: String(reason) })));
    socket.on("message", (data) => {
      try {
        frames.push(JSON.parse(String(data)));
      } catch {
        frames.push({ unparsed: String(data) });
      }
    });
    const waitFor = async (predicate) => {
      for (let i = 0; i < 200; i++) {
        const hit = frames.find(predicate);
        if (hit) return hit;
        await new Promise((r) => setTimeout(r, 5));
      }
      throw new Error(`no matching frame in ${JSON.stringify(frames)}`);
    };
    const request = (id, method, params) => socket.send(JSON.stringify({ type: "req", id, method, params }));
    return { socket, frames, closed, waitFor, request };
  }

  before(async () => {
    platform = await startFakePlatform();
  });
  after(() => platform.close());
  beforeEach(async () => {
    await post("/__chat/drop");
    await post("/__control/reset");
  });

  test("opens with the session and the daemon status", async () => {
    const client = connect();
    await client.waitFor((f) => f.type === "daemon-status");
    assert.deepEqual(client.frames.map((f) => f.type), ["session", "daemon-status"]);
    assert.match(client.frames[0].sessionId, /^ses_\d+$/);
    const [connection] = await get("/__chat/connections");
    assert.equal(connection.agentId, "ag_1");
    assert.equal(connection.client, "desktop");
  });

  test("reports a runtime only for a known agent that runs and has connected", async () => {
    const cases = [
      ["agt_ledger9x", false], // managed, stopped
      ["agt_orbit8ne", false], // self-hosted, never connected
      ["agt_atlas7k2m", true],
      ["agt_juniper3q", true], // self-hosted, seen
    ];
    const clients = cases.map(([agentId]) => connect(`token=tok&agentId=${agentId}&mode=chat&client=desktop`));
    const connected = await Promise.all(clients.map(async (c) => (await c.waitFor((f) => f.type === "daemon-status")).connected));
    assert.deepEqual(connected, cases.map(([, expected]) => expected));
  });

  test("closes unauthenticated and denied sessions with their codes", async () => {
    await setConfig({ rejectedTokens: ["revoked"], deniedAgents: { ag_x: "Not a member" } });
    const cases = [
      ["agentId=ag_1&mode=chat", 4001, "Authentication failed"],
      ["token=revoked&agentId=ag_1", 4001, "Authentication failed"],
      ["token=tok&agentId=ag_x", 4003, "Not a member"],
    ];
    for (const [query, code, reason] of cases) {
      assert.deepEqual(await connect(query).closed, { code, reason }, query);
    }
  });

  test("streams an echo under one message id and keeps it in the session", async () => {
    const client = connect();
    const { sessionId } = await client.waitFor((f) => f.type === "session");
    client.socket.send(JSON.stringify({ type: "message", text: "hello there" }));
    await client.waitFor((f) => f.type === "done");
    const deltas = client.frames.filter((f) => f.type === "message" && !f.final);
    assert.equal(deltas.length, 3);
    assert.equal(new Set(deltas.map((f) => f.messageId)).size, 1);
    assert.equal(deltas.map((f) => f.text).join(""), "Echo: hello there");

    client.request("r1", "sessions.get", { sessionId });
    const answer = await client.waitFor((f) => f.type === "res" && f.id === "r1");
    assert.deepEqual(answer.data.messages.map((m) => [m.role, m.content]), [
      ["user", "hello there"],
      ["assistant", "Echo: hello there"],
    ]);
  });

  test("lists the agent's sessions that hold a message, newest first, and stalls or fails chosen methods", async () => {
    const said = [{ id: "m1", role: "user", content: "hi", timestamp: 1 }];
    await setConfig({
      sessions: [
        { sessionId: "older", agentId: "ag_1", messages: said },
        { sessionId: "empty", agentId: "ag_1", messages: [] },
        { sessionId: "old", agentId: "ag_1", messages: said },
        { sessionId: "other", agentId: "ag_2", messages: said },
      ],
      stallMethods: ["sessions.get"],
      failMethods: { "sessions.delete": "Not allowed" },
    });
    const client = connect();
    await client.waitFor((f) => f.type === "session");
    client.request("r1", "sessions.list", { agentId: "ag_1" });
    client.request("r2", "sessions.get", { sessionId: "old" });
    client.request("r3", "sessions.delete", {});
    const list = await client.waitFor((f) => f.id === "r1");
    // The connection's own fresh session holds nothing yet.
    assert.deepEqual(list.data.sessions.map((s) => s.sessionId), ["old", "older"]);
    assert.deepEqual(await client.waitFor((f) => f.id === "r3"), { type: "res", id: "r3", ok: false, error: "Not allowed" });
    assert.equal(client.frames.some((f) => f.id === "r2"), false);
    assert.equal((await get("/__chat/stalled")).length, 1);
    await post("/__chat/answer", { id: "r2", data: { sessionId: "old", messages: [] } });
    assert.equal((await client.waitFor((f) => f.id === "r2")).ok, true);
  });

  test("answers a stalled request that two clients each hold under the same id only on the connection named", async () => {
    await setConfig({ stallMethods: ["sessions.get"] });
    const [first, second] = [connect(), connect()];
    const sessions = await Promise.all([first, second].map((c) => c.waitFor((f) => f.type === "session")));
    first.request("req-1", "sessions.get", { sessionId: sessions[0].sessionId });
    second.request("req-1", "sessions.get", { sessionId: sessions[1].sessionId });
    while ((await get("/__chat/stalled")).length < 2) await new Promise((r) => setTimeout(r, 5));

    const ambiguous = await fetch(`${platform.url}/__chat/answer`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ id: "req-1", data: null }),
    });
    assert.equal(ambiguous.status, 409);
    const [, held] = await get("/__chat/stalled");
    await post("/__chat/answer", { id: "req-1", connection: held.connection, data: { sessionId: held.params.sessionId } });
    assert.equal((await second.waitFor((f) => f.id === "req-1")).data.sessionId, sessions[1].sessionId);
    assert.equal(first.frames.some((f) => f.id === "req-1"), false);
    assert.equal((await get("/__chat/stalled")).length, 1);
  });

  test("sends raw, binary and scripted frames and closes or drops on request", async () => {
    await setConfig({ script: [{ type: "suggestions", suggestions: [] }] });
    const client = connect();
    await client.waitFor((f) => f.type === "session");
    client.socket.send(JSON.stringify({ type: "message", text: "x" }));
    await client.waitFor((f) => f.type === "suggestions");

    const texts = [];
    client.socket.on("message", (data, isBinary) => texts.push([String(data), isBinary]));
    await post("/__chat/send", { raw: ["{not json"], binary: ["{}"] });
    while (texts.length < 2) await new Promise((r) => setTimeout(r, 5));
    assert.deepEqual(texts, [["{not json", false], ["{}", true]]);

    await post("/__chat/close", { code: 4003, reason: "Revoked" });
    assert.deepEqual(await client.closed, { code: 4003, reason: "Revoked" });

    const second = connect();
    await second.waitFor((f) => f.type === "session");
    await post("/__chat/drop");
    assert.equal((await second.closed).code, 1006);
  });

  test("withholds the session when told, and ends the connection on chosen messages, losing or keeping each", async () => {
    await setConfig({ withholdSession: true });
    const silent = connect();
    await once(silent.socket, "open");
    // Whatever the service said on its own would arrive before this.
    await post("/__chat/send", { frames: [{ type: "status", state: "probe" }] });
    await silent.waitFor((f) => f.type === "status");
    assert.deepEqual(silent.frames.map((f) => f.type), ["status"]);
    silent.socket.close();

    await setConfig({ script: [], dropOnMessage: ["lose", "keep"] });
    for (const text of ["lost", "kept"]) {
      const client = connect();
      await client.waitFor((f) => f.type === "session");
      client.socket.send(JSON.stringify({ type: "message", text }));
      assert.equal((await client.closed).code, 1006, text);
    }
    const last = connect();
    await last.waitFor((f) => f.type === "session");
    last.socket.send(JSON.stringify({ type: "message", text: "answered" }));
    while ((await get("/__chat/received")).length < 2) await new Promise((r) => setTimeout(r, 5));
    assert.deepEqual((await get("/__chat/received")).map((r) => r.frame.text), ["kept", "answered"]);
    const { sessions } = await get("/__control/state/chat");
    assert.deepEqual(sessions.flatMap((s) => s.messages.map((m) => m.content)), ["kept", "answered"]);
    assert.equal((await get("/__chat/connections")).filter((c) => c.open).length, 1);
  });

  test("of messages sent together, a lost first one leaves the rest stored, each with the id its client gave", async () => {
    await setConfig({ script: [], dropOnMessage: ["lose"] });
    const client = connect();
    const { sessionId } = await client.waitFor((f) => f.type === "session");
    for (const n of [1, 2, 3]) client.socket.send(JSON.stringify({ type: "message", text: `m${n}`, clientMessageId: `c${n}` }));
    assert.equal((await client.closed).code, 1006);
    const { sessions } = await get("/__control/state/chat");
    const stored = sessions.find((s) => s.sessionId === sessionId).messages;
    assert.deepEqual(stored.map((m) => [m.content, m.clientMessageId]), [["m2", "c2"], ["m3", "c3"]]);
  });

  test("with keepClientIds off, user messages are stored without the id their client gave", async () => {
    await setConfig({ script: [], keepClientIds: false });
    const client = connect();
    const { sessionId } = await client.waitFor((f) => f.type === "session");
    client.socket.send(JSON.stringify({ type: "message", text: "plain", clientMessageId: "c1" }));
    while ((await get("/__chat/received")).length < 1) await new Promise((r) => setTimeout(r, 5));
    const { sessions } = await get("/__control/state/chat");
    assert.deepEqual(sessions.find((s) => s.sessionId === sessionId).messages.map((m) => [m.content, "clientMessageId" in m]), [["plain", false]]);
    client.socket.close();
    await once(client.socket, "close");
  });

  test("records what the client sent and answers new-session with a new id", async () => {
    const client = connect();
    const first = await client.waitFor((f) => f.type === "session");
    client.socket.send(JSON.stringify({ type: "control", action: "new-session" }));
    const second = await client.waitFor((f) => f.type === "session" && f.sessionId !== first.sessionId);
    assert.notEqual(second.sessionId, first.sessionId);
    const received = await get("/__chat/received");
    assert.deepEqual(received.map((r) => r.frame), [{ type: "control", action: "new-session" }]);
    client.socket.close();
    await once(client.socket, "close");
  });
});
