// @vitest-environment node
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ok, raw, startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";
import { ApiClient } from "./client";

const probe = {
  register(router: import("../../tools/fake-platform/index.js").Router) {
    router.get("/probe/me", ({ token }) => ok({ token }));
    router.post("/probe/things", ({ body }) => ok({ received: body }, 201));
    router.delete("/probe/things/:id", () => raw(204));
    router.get("/probe/public", () => ok("open"), { public: true });
  },
};

describe("ApiClient against the platform stand-in", () => {
  let platform: FakePlatform;
  let onAuthFailure: ReturnType<typeof vi.fn<() => void>>;
  let token: string | null;
  let client: ApiClient;

  const control = (path: string, body?: unknown) =>
    fetch(`${platform.url}/__control/${path}`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });

  beforeAll(async () => {
    platform = await startFakePlatform({ routes: [probe] });
  });
  afterAll(() => platform?.close());
  beforeEach(async () => {
    await control("reset");
    token = "tok_a";
    onAuthFailure = vi.fn<() => void>();
    client = new ApiClient({ apiBaseUrl: platform.url, getToken: async () => token, onAuthFailure });
  });

  it("sends bearer, correlation id and JSON body, and unwraps the envelope", async () => {
    expect(await client.request("/probe/me")).toEqual({ ok: true, data: { token: "tok_a" } });
    expect(await client.request("/probe/things", { method: "POST", body: JSON.stringify({ n: 1 }) })).toEqual({
      ok: true,
      data: { received: { n: 1 } },
    });
    expect(await client.rawRequest("/probe/me")).toEqual({ ok: true, data: { data: { token: "tok_a" } } });

    const [first] = platform.log.entries;
    expect(first.headers.authorization).toBe("Bearer tok_a");
    expect(first.headers["content-type"]).toBe("application/json");
    expect(first.headers["x-correlation-id"]).toMatch(/^cor_[0-9A-Z]{26}$/);
  });

  it("treats an empty 204 as success without data", async () => {
    expect(await client.request("/probe/things/t1", { method: "DELETE" })).toEqual({ ok: true, data: undefined });
  });

  it("reaches public routes without a token", async () => {
    token = null;
    expect(await client.publicRequest("/probe/public")).toEqual({ ok: true, data: "open" });
    expect(platform.log.entries[0].headers.authorization).toBeUndefined();
    expect(onAuthFailure).not.toHaveBeenCalled();
  });

  it("sends nothing without a token", async () => {
    token = null;
    expect(await client.request("/probe/me")).toEqual({ ok: false, error: "No auth token available", status: 401 });
    expect(platform.log.entries).toHaveLength(0);
    expect(onAuthFailure).toHaveBeenCalledTimes(1);
  });

  it.each([
    [{ fault: "status", status: 401 }, { ok: false, error: "Session expired", status: 401 }, 1],
    [{ fault: "status", status: 500, message: "Database unavailable" }, { ok: false, error: "Database unavailable", status: 500 }, 0],
    [{ fault: "status", status: 503, message: "" }, { ok: false, error: "API error: 503", status: 503 }, 0],
  ])("maps the injected fault %j", async (fault, expected, authFailures) => {
    await control("inject", fault);
    expect(await client.request("/probe/me")).toEqual(expected);
    expect(onAuthFailure).toHaveBeenCalledTimes(authFailures);
  });

  it("reports a body that is not JSON without a status", async () => {
    await control("inject", { fault: "non-json", status: 502 });
    const result = await client.request("/probe/me");
    expect(result.ok).toBe(false);
    expect(result).not.toHaveProperty("status");
  });

  it("leaves a hanging call to the caller's abort signal", async () => {
    await control("inject", { fault: "hang" });
    const controller = new AbortController();
    const pending = client.request("/probe/me", { signal: controller.signal });
    setTimeout(() => controller.abort(), 50);
    const result = await pending;
    expect(result.ok).toBe(false);
    expect(result).not.toHaveProperty("status");
  });

  it("reports a transport failure when nothing listens", async () => {
    const closed = await startFakePlatform();
    await closed.close();
    const offline = new ApiClient({ apiBaseUrl: closed.url, getToken: async () => "t" });
    const result = await offline.request("/probe/me");
    expect(result.ok).toBe(false);
    expect(result).not.toHaveProperty("status");
  });
});
