// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from "vitest";
import { ApiClient, CANCELLED, REQUEST_TIME_LIMIT_MS, TIMED_OUT, type ApiResult } from "./client";
import { installRecordingFetch, jsonResponse, textResponse } from "./testing/recordingFetch";

const BASE = "https://api.test";

let net: ReturnType<typeof installRecordingFetch>;
let onAuthFailure: Mock<() => void>;
let token: string | null | undefined;

function makeClient(): ApiClient {
  return new ApiClient({ apiBaseUrl: BASE, getToken: async () => token, onAuthFailure });
}

beforeEach(() => {
  net = installRecordingFetch();
  onAuthFailure = vi.fn<() => void>();
  token = "tok_live";
});
afterEach(() => net.restore());

type Kind = "request" | "publicRequest" | "rawRequest";

describe("ApiClient outcomes", () => {
  const rows: {
    name: string;
    kind: Kind;
    answer: Parameters<typeof net.answer>[0] | null;
    token?: string | null;
    result: ApiResult<unknown>;
    authFailures: number;
    sent: boolean;
  }[] = [
    {
      name: "2xx gives the data member",
      kind: "request",
      answer: jsonResponse(200, { data: { id: 1 }, meta: "x" }),
      result: { ok: true, data: { id: 1 } },
      authFailures: 0,
      sent: true,
    },
    {
      name: "2xx without a data member gives success without data",
      kind: "request",
      answer: jsonResponse(200, { items: [] }),
      result: { ok: true, data: undefined },
      authFailures: 0,
      sent: true,
    },
    {
      name: "rawRequest gives the whole body",
      kind: "rawRequest",
      answer: jsonResponse(200, { items: [], data: 3 }),
      result: { ok: true, data: { items: [], data: 3 } },
      authFailures: 0,
      sent: true,
    },
    {
      name: "204 without a body is a success without data",
      kind: "request",
      answer: new Response(null, { status: 204 }),
      result: { ok: true, data: undefined },
      authFailures: 0,
      sent: true,
    },
    {
      name: "empty 200 through rawRequest is a success without data",
      kind: "rawRequest",
      answer: textResponse(200, ""),
      result: { ok: true, data: undefined },
      authFailures: 0,
      sent: true,
    },
    {
      name: "authenticated call without a token sends nothing",
      kind: "request",
      token: null,
      answer: null,
      result: { ok: false, error: "No auth token available", status: 401 },
      authFailures: 1,
      sent: false,
    },
    {
      name: "an empty token counts as none",
      kind: "rawRequest",
      token: "",
      answer: null,
      result: { ok: false, error: "No auth token available", status: 401 },
      authFailures: 1,
      sent: false,
    },
    {
      name: "authenticated 401 is an expired session whatever the body says",
      kind: "request",
      answer: jsonResponse(401, { message: "token revoked" }),
      result: { ok: false, error: "Session expired", status: 401 },
      authFailures: 1,
      sent: true,
    },
    {
      name: "public 401 with a message keeps the message",
      kind: "publicRequest",
      token: null,
      answer: jsonResponse(401, { message: "Bad code" }),
      result: { ok: false, error: "Bad code", status: 401 },
      authFailures: 0,
      sent: true,
    },
    {
      name: "public 401 without a message",
      kind: "publicRequest",
      answer: jsonResponse(401, {}),
      result: { ok: false, error: "API error: 401", status: 401 },
      authFailures: 0,
      sent: true,
    },
    {
      name: "500 with a message gives it unchanged",
      kind: "request",
      answer: jsonResponse(500, { message: "Agent limit reached." }),
      result: { ok: false, error: "Agent limit reached.", status: 500 },
      authFailures: 0,
      sent: true,
    },
    {
      name: "500 with an empty message falls back to the status",
      kind: "request",
      answer: jsonResponse(500, { message: "" }),
      result: { ok: false, error: "API error: 500", status: 500 },
      authFailures: 0,
      sent: true,
    },
    {
      name: "404 with a non-text message falls back to the status",
      kind: "rawRequest",
      answer: jsonResponse(404, { message: { detail: "x" } }),
      result: { ok: false, error: "API error: 404", status: 404 },
      authFailures: 0,
      sent: true,
    },
    {
      name: "transport error gives its message without status",
      kind: "request",
      answer: new TypeError("Failed to fetch"),
      result: { ok: false, error: "Failed to fetch" },
      authFailures: 0,
      sent: true,
    },
    {
      name: "something thrown that is not an error object",
      kind: "request",
      answer: "socket hang up",
      result: { ok: false, error: "Network error" },
      authFailures: 0,
      sent: true,
    },
  ];

  it.each(rows)("$name", async (row) => {
    if ("token" in row) token = row.token;
    if (row.answer) net.answer(row.answer);
    const result = await makeClient()[row.kind]("/things");
    expect(result).toStrictEqual(row.result);
    expect(onAuthFailure).toHaveBeenCalledTimes(row.authFailures);
    expect(net.calls.length).toBe(row.sent ? 1 : 0);
  });

  it("never reads the body of an authenticated 401", async () => {
    net.answer(jsonResponse(401, { message: "nope" }));
    await makeClient().request("/me");
    expect(net.bodyReads).not.toHaveBeenCalled();
  });

  it.each([
    ["HTML error page with status 502", textResponse(502, "<html>Bad gateway</html>")],
    ["HTML page with status 200", textResponse(200, "<html>login</html>")],
    ["empty body with status 500", textResponse(500, "")],
  ])("a body that is not JSON fails with the parser's message and no status: %s", async (_name, response) => {
    net.answer(response);
    const result = await makeClient().request("/x");
    expect(result.ok).toBe(false);
    if (result.ok) return;
    expect(result).not.toHaveProperty("status");
    expect(result.error).toMatch(/JSON/);
    expect(onAuthFailure).not.toHaveBeenCalled();
  });

  it("a failing token getter gives its message without calling the auth-failure callback", async () => {
    const client = new ApiClient({
      apiBaseUrl: BASE,
      getToken: () => Promise.reject(new Error("session store locked")),
      onAuthFailure,
    });
    expect(await client.request("/x")).toStrictEqual({ ok: false, error: "session store locked" });
    expect(net.calls).toHaveLength(0);
    expect(onAuthFailure).not.toHaveBeenCalled();
  });

  it("works without an auth-failure callback", async () => {
    token = null;
    const client = new ApiClient({ apiBaseUrl: BASE, getToken: async () => token });
    expect(await client.request("/x")).toStrictEqual({ ok: false, error: "No auth token available", status: 401 });
  });

  it("two tokenless calls each report the auth failure", async () => {
    token = undefined;
    const client = makeClient();
    await Promise.all([client.request("/a"), client.request("/b")]);
    expect(onAuthFailure).toHaveBeenCalledTimes(2);
  });
});

describe("ApiClient requests", () => {
  it("appends the path to the base URL and passes the options through", async () => {
    net.answer(jsonResponse(200, { data: null }));
    await makeClient().request("/agents/a1?x=1", { method: "PATCH", body: '{"name":"n"}' });
    const [call] = net.calls;
    expect(call.url).toBe("https://api.test/agents/a1?x=1");
    expect(call.init.method).toBe("PATCH");
    expect(call.init.body).toBe('{"name":"n"}');
  });

  it.each([
    ["a record", { "Content-Type": "text/plain", "X-Extra": "1" }],
    ["a Headers object", new Headers({ "content-type": "text/plain", "x-extra": "1" })],
    ["a list of pairs", [["content-type", "text/plain"], ["x-extra", "1"]] as [string, string][]],
  ])("keeps caller headers given as %s, forcing JSON content type", async (_name, headers) => {
    net.answer(jsonResponse(200, {}));
    await makeClient().request("/x", { headers });
    const sent = net.calls[0].headers;
    expect(sent.get("content-type")).toBe("application/json");
    expect(sent.get("x-extra")).toBe("1");
  });

  it("sends the bearer token on authenticated calls only, asking for it each time", async () => {
    const getToken = vi.fn().mockResolvedValueOnce("first").mockResolvedValueOnce("second");
    const client = new ApiClient({ apiBaseUrl: BASE, getToken, onAuthFailure });
    net.answer(jsonResponse(200, {}), jsonResponse(200, {}), jsonResponse(200, {}));
    await client.request("/a");
    await client.rawRequest("/b");
    await client.publicRequest("/c", { headers: { Authorization: "Bearer caller" } });
    expect(net.calls.map((c) => c.headers.get("authorization"))).toEqual([
      "Bearer first",
      "Bearer second",
      "Bearer caller",
    ]);
    expect(getToken).toHaveBeenCalledTimes(2);
  });

  it("stamps every request with a fresh correlation id", async () => {
    net.answer(jsonResponse(200, {}), jsonResponse(200, {}));
    const client = makeClient();
    await client.request("/a");
    await client.publicRequest("/b");
    const ids = net.calls.map((c) => c.headers.get("x-correlation-id"));
    for (const id of ids) expect(id).toMatch(/^cor_[0-9A-HJKMNP-TV-Z]{26}$/);
    expect(ids[0]).not.toBe(ids[1]);
  });

  it("gives its base URL", () => {
    expect(makeClient().getApiBaseUrl()).toBe(BASE);
  });
});

describe("every call ends", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const never = () => new Promise<never>(() => {});
  /** A 200 whose body never ends. */
  const endlessBody = () => new Response(new ReadableStream({ start() {} }), { status: 200 });

  it.each([
    { name: "the token never comes", getToken: never, answer: null },
    { name: "the platform never answers", getToken: async () => "tok", answer: never },
    { name: "the answer's body never ends", getToken: async () => "tok", answer: endlessBody },
  ])("$name: the call fails once the time limit is up, and its request is aborted", async ({ getToken, answer }) => {
    if (answer) net.answer(answer);
    const client = new ApiClient({ apiBaseUrl: BASE, getToken, onAuthFailure });
    let settled: ApiResult<unknown> | undefined;
    void client.request("/org/teams", { method: "POST", body: "{}" }).then((r) => (settled = r));

    await vi.advanceTimersByTimeAsync(REQUEST_TIME_LIMIT_MS - 1);
    expect(settled).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toStrictEqual({ ok: false, error: TIMED_OUT });
    for (const call of net.calls) expect(call.init.signal?.aborted).toBe(true);
    expect(onAuthFailure).not.toHaveBeenCalled();
  });

  it("a call its caller gives up on fails at once, aborted, and a late token reports no signed-out user", async () => {
    let giveToken: (token: string | null) => void = () => {};
    const client = new ApiClient({ apiBaseUrl: BASE, getToken: () => new Promise((resolve) => (giveToken = resolve)), onAuthFailure });
    const caller = new AbortController();
    const call = client.request("/org/teams", { method: "POST", body: "{}", signal: caller.signal });
    caller.abort();
    expect(await call).toStrictEqual({ ok: false, error: CANCELLED });
    giveToken(null);
    await vi.advanceTimersByTimeAsync(REQUEST_TIME_LIMIT_MS);
    expect(onAuthFailure).not.toHaveBeenCalled();
    expect(net.calls).toEqual([]);
  });

  it("a caller that gives up while the platform is silent aborts the request and gets its failure at once", async () => {
    net.answer(never);
    const caller = new AbortController();
    const call = makeClient().request("/org/teams", { method: "POST", body: "{}", signal: caller.signal });
    await vi.waitFor(() => expect(net.calls).toHaveLength(1));
    caller.abort();
    expect(await call).toStrictEqual({ ok: false, error: CANCELLED });
    expect(net.calls[0].init.signal?.aborted).toBe(true);
  });

  it("a caller that gave up before the call sends nothing", async () => {
    const caller = new AbortController();
    caller.abort();
    expect(await makeClient().request("/x", { signal: caller.signal })).toStrictEqual({ ok: false, error: CANCELLED });
    expect(net.calls).toEqual([]);
  });

  it("a call that answers in time leaves no timer behind", async () => {
    net.answer(jsonResponse(200, { data: 1 }));
    expect(await makeClient().request("/x")).toStrictEqual({ ok: true, data: 1 });
    expect(vi.getTimerCount()).toBe(0);
  });
});
