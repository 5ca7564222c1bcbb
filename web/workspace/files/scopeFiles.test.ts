// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ApiResult } from "../../api";
import { downloadUrlOf, uploadScopeFile, type ScopeFileTarget } from "./scopeFiles";

describe("downloadUrlOf", () => {
  it.each([
    [{ downloadUrl: "https://store.example/a.md?X-Signature=1" }, "https://store.example/a.md?X-Signature=1"],
    [{ downloadUrl: "http://127.0.0.1:9/__objects/a" }, "http://127.0.0.1:9/__objects/a"],
    [{ downloadUrl: "javascript:alert(1)" }, null],
    [{ downloadUrl: "file:///etc/passwd" }, null],
    [{ downloadUrl: "/relative/path" }, null],
    [{ downloadUrl: 42 }, null],
    [{}, null],
    [null, null],
  ])("%j → %s", (data, url) => expect(downloadUrlOf(data)).toBe(url));
});

describe("uploadScopeFile", () => {
  afterEach(() => vi.unstubAllGlobals());

  const target = (slot: ApiResult<{ uploadUrl?: unknown }>) => {
    const asked: [string, string][] = [];
    const t: ScopeFileTarget = {
      key: ["teams", "detail", "t1", "files"],
      list: async () => ({ ok: true, data: {} }),
      uploadUrl: async (name, type) => {
        asked.push([name, type]);
        return slot;
      },
      downloadUrl: async () => ({ ok: true, data: {} }),
      remove: async () => ({ ok: true, data: {} }),
    };
    return { t, asked };
  };
  const storeAnswering = (answer: () => Promise<Response>) => {
    const puts: { url: string; type: string | null }[] = [];
    vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
      puts.push({ url, type: new Headers(init.headers).get("Content-Type") });
      return answer();
    });
    return puts;
  };
  const slot = { ok: true, data: { uploadUrl: "https://store.example/put" } } as const;

  it.each([
    ["a typed file is stored under its type", new File(["hello"], "a.txt", { type: "text/plain" }), "text/plain", "text/plain"],
    ["an untyped file asks with no type and is stored as octet-stream", new File([new Uint8Array([1, 2])], "blob.bin"), "", "application/octet-stream"],
  ])("%s", async (_, file, asked, stored) => {
    const puts = storeAnswering(async () => new Response(null, { status: 200 }));
    const { t, asked: requests } = target(slot);
    expect(await uploadScopeFile(t, file)).toBeNull();
    expect(requests).toEqual([[file.name, asked]]);
    expect(puts).toEqual([{ url: "https://store.example/put", type: stored }]);
  });

  it.each([
    ["the URL request fails", { ok: false, error: "Scope not found", status: 404 } as const, async () => new Response(null), "Scope not found"],
    ["the store refuses the bytes", slot, async () => new Response("denied", { status: 403 }), "Upload to storage failed. (403)"],
    ["the store cannot be reached", slot, async () => Promise.reject(new TypeError("Failed to fetch")), "Failed to fetch"],
    ["something other than an error is thrown", slot, async () => Promise.reject("nope"), "Upload failed."],
    ["the answer carries no URL", { ok: true, data: {} } as const, async () => new Response(null), "Upload failed."],
  ])("%s", async (_, answer, store, message) => {
    storeAnswering(store);
    expect(await uploadScopeFile(target(answer).t, new File(["x"], "x.md", { type: "text/markdown" }))).toBe(message);
  });
});
