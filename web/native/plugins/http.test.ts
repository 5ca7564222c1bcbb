import { afterEach, describe, expect, it } from "vitest";
import { bytesToBase64 } from "../ipc";
import { installFakeIpc, type FakeIpc } from "../testing/fakeIpc";
import { CANCELLED, fetch } from "./http";

let fake: FakeIpc;
afterEach(() => fake.uninstall());

const chunk = (text: string, last: boolean) =>
  bytesToBase64(new Uint8Array([...new TextEncoder().encode(text), last ? 1 : 0]));

function hostAnswering(status: number, chunks: string[]) {
  const queue = [...chunks];
  fake = installFakeIpc({
    handlers: {
      "plugin:http|fetch": () => 7,
      "plugin:http|fetch_send": () => ({
        status,
        statusText: "OK",
        url: "https://api.dev.zelm.ai/final",
        headers: [["content-type", "application/json"]],
        rid: 7,
      }),
      "plugin:http|fetch_read_body": () => {
        const next = queue.shift();
        if (next === undefined) throw "the resource id 7 is invalid";
        return next;
      },
      "plugin:http|fetch_cancel": () => null,
      "plugin:http|fetch_cancel_body": () => null,
    },
  });
}

describe("host HTTP fetch", () => {
  it("sends method, headers and a base64 body, and streams the answer back", async () => {
    hostAnswering(200, [chunk('{"a":', false), chunk("1}", true)]);
    const response = await fetch("https://api.dev.zelm.ai/v1/x", {
      method: "post",
      headers: { Authorization: "Bearer t" },
      body: "hello",
      connectTimeout: 5000,
    });
    const [sent] = fake.callsOf("plugin:http|fetch");
    expect(sent.clientConfig).toMatchObject({
      method: "POST",
      url: "https://api.dev.zelm.ai/v1/x",
      data: bytesToBase64(new TextEncoder().encode("hello")),
      connectTimeout: 5000,
    });
    const headers = new Map((sent.clientConfig as { headers: [string, string][] }).headers);
    expect(headers.get("authorization")).toBe("Bearer t");
    expect(headers.get("content-type")).toMatch(/^text\/plain/);
    expect(response.status).toBe(200);
    expect(response.url).toBe("https://api.dev.zelm.ai/final");
    expect(await response.json()).toEqual({ a: 1 });
  });

  it("takes method, headers and body from a Request input", async () => {
    hostAnswering(200, [chunk("", true)]);
    await fetch(new Request("https://api.dev.zelm.ai/r", { method: "PUT", body: "b", headers: { "x-k": "v" } }));
    const config = fake.callsOf("plugin:http|fetch")[0].clientConfig as Record<string, unknown>;
    expect(config.method).toBe("PUT");
    expect(config.data).toBe(bytesToBase64(new TextEncoder().encode("b")));
    expect(new Map(config.headers as [string, string][]).get("x-k")).toBe("v");
  });

  it.each([101, 103, 204, 205, 304])("reads no body for status %d", async (status) => {
    hostAnswering(status, []);
    const response = await fetch("https://api.dev.zelm.ai/empty");
    expect(response.body).toBeNull();
    expect(fake.callsOf("plugin:http|fetch_read_body")).toHaveLength(0);
  });

  it("cancels on abort before the response and fails with Request cancelled", async () => {
    hostAnswering(200, []);
    const controller = new AbortController();
    let rejectSend!: (reason: string) => void;
    fake.handle("plugin:http|fetch_send", () => new Promise((_, reject) => (rejectSend = reject)));
    const pending = fetch("https://api.dev.zelm.ai/slow", { signal: controller.signal });
    await new Promise((r) => setTimeout(r, 0));
    controller.abort();
    expect(fake.callsOf("plugin:http|fetch_cancel")).toEqual([{ rid: 7 }]);
    rejectSend(CANCELLED);
    await expect(pending).rejects.toThrow(CANCELLED);
  });

  it("reads chunks until the end flag and keeps binary data byte for byte", async () => {
    // Every byte value, the flag values 0 and 1 among them, split unevenly,
    // with an empty chunk that is not the last.
    const all = Uint8Array.from({ length: 256 }, (_, i) => i);
    const parts = [all.subarray(0, 1), all.subarray(1, 2), new Uint8Array(0), all.subarray(2, 200), all.subarray(200)];
    const chunks = parts.map((part, i) => bytesToBase64(new Uint8Array([...part, i === parts.length - 1 ? 1 : 0])));
    hostAnswering(200, chunks);
    const response = await fetch("https://api.dev.zelm.ai/blob");
    expect(new Uint8Array(await response.arrayBuffer())).toEqual(all);
    expect(fake.callsOf("plugin:http|fetch_read_body")).toHaveLength(parts.length);
  });

  it("refuses an already aborted signal without asking the host", async () => {
    hostAnswering(200, []);
    await expect(fetch("https://api.dev.zelm.ai/x", { signal: AbortSignal.abort() })).rejects.toThrow(CANCELLED);
    expect(fake.calls).toHaveLength(0);
  });

  it("passes the host's refusal on", async () => {
    hostAnswering(200, []);
    fake.handle("plugin:http|fetch", () => {
      throw "url not allowed on the configured scope: https://evil.test/";
    });
    await expect(fetch("https://evil.test/")).rejects.toThrow("url not allowed on the configured scope");
  });

  it("drops the rest of the body when the reader cancels", async () => {
    hostAnswering(200, [chunk("part", false), chunk("rest", true)]);
    const response = await fetch("https://api.dev.zelm.ai/stream");
    const reader = response.body!.getReader();
    await reader.read();
    await reader.cancel();
    expect(fake.callsOf("plugin:http|fetch_cancel_body")).toEqual([{ rid: 7 }]);
  });
});
