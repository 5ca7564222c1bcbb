import { test, describe, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { WebSocket } from "ws";

import { startFakePlatform } from "../index.js";

describe("voice mode of the session socket", () => {
  let platform;
  const call = async (method, path, body) => {
    const res = await fetch(platform.url + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return res.status === 204 ? null : (await res.json()).data;
  };

  function connect(query = "token=tok&agentId=ag_1&agentName=Atlas&mode=voice") {
    const socket = new WebSocket(`${platform.url.replace("http", "ws")}/zelm/session?${query}`);
    const messages = [];
    const closed = new Promise((resolve) => socket.on("close", (code, reason) => resolve({ code, reason: String(reason) })));
    socket.on("message", (data, isBinary) => messages.push(isBinary ? { bytes: data.length } : JSON.parse(String(data))));
    const waitFor = async (count) => {
      for (let i = 0; i < 400 && messages.length < count; i++) await new Promise((r) => setTimeout(r, 5));
      return messages;
    };
    const opened = new Promise((resolve) => socket.on("open", resolve));
    return { socket, messages, closed, waitFor, opened };
  }

  before(async () => {
    platform = await startFakePlatform();
  });
  after(() => platform.close());
  beforeEach(async () => {
    await call("POST", "/__voice/drop", {});
    await call("POST", "/__control/reset");
  });

  test("answers ready, records audio and control frames, and sends no chat session frames", async () => {
    const client = connect();
    await client.opened;
    assert.deepEqual(await client.waitFor(1), [{ type: "ready" }]);
    client.socket.send(Buffer.alloc(1920));
    client.socket.send(JSON.stringify({ type: "control", action: "cancel" }));
    for (let i = 0; i < 100 && (await call("GET", "/__voice/received")).length < 2; i++) await new Promise((r) => setTimeout(r, 5));
    const received = await call("GET", "/__voice/received");
    assert.deepEqual(
      received.map(({ binary, bytes, frame }) => ({ binary, bytes, frame })),
      [
        { binary: true, bytes: 1920, frame: undefined },
        { binary: false, bytes: undefined, frame: { type: "control", action: "cancel" } },
      ],
    );
    assert.deepEqual(await call("GET", "/__chat/received"), []);
    assert.equal(client.messages.length, 1);
  });

  test("plays audio between audio-start and audio-end, JSON frames and closes on request", async () => {
    const client = connect();
    await client.waitFor(1);
    await call("POST", "/__voice/audio", { samples: 480, frames: 2 });
    await call("POST", "/__voice/send", { frames: [{ type: "barge-in" }] });
    assert.deepEqual((await client.waitFor(6)).slice(1), [{ type: "audio-start" }, { bytes: 960 }, { bytes: 960 }, { type: "audio-end" }, { type: "barge-in" }]);
    await call("POST", "/__voice/close", { code: 4000, reason: "Session expired" });
    assert.deepEqual(await client.closed, { code: 4000, reason: "Session expired" });
  });

  test("a configured call error replaces ready; credentials are checked as for chat", async () => {
    await call("PUT", "/__control/state/voice", { callError: "Agent busy" });
    assert.deepEqual(await connect().waitFor(1), [{ type: "call-error", message: "Agent busy" }]);
    assert.deepEqual(await connect("agentId=ag_1&mode=voice").closed, { code: 4001, reason: "Authentication failed" });
  });

  test("withholdNewSession leaves a chat's new-session unanswered", async () => {
    const config = await call("GET", "/__control/state/chat");
    await call("PUT", "/__control/state/chat", { ...config, withholdNewSession: true });
    const chat = connect("token=tok&agentId=ag_1&mode=chat&client=desktop");
    await chat.waitFor(2);
    chat.socket.send(JSON.stringify({ type: "control", action: "new-session" }));
    await new Promise((r) => setTimeout(r, 100));
    assert.deepEqual(chat.messages.map((m) => m.type), ["session", "daemon-status"]);
    chat.socket.close();
  });
});
