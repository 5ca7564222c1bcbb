// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { createRoutedFetch, isHostRoutedUrl, loggableError, loggableUrl, requestUrl } from "./fetchRouting";
import { PRODUCT_DOMAIN } from "../../config";

const api = `https://api.dev.${PRODUCT_DOMAIN}/v1/agents`;

afterEach(() => vi.restoreAllMocks());

function routed() {
  const page = vi.fn(async () => new Response("page"));
  const host = vi.fn(async () => new Response("host"));
  return { page, host, fetch: createRoutedFetch(page, Promise.resolve(host)) };
}

describe("fetch routing", () => {
  it.each<[string, RequestInfo | URL, "host" | "page"]>([
    ["a platform URL string", api, "host"],
    ["a platform URL object", new URL(api), "host"],
    ["a platform Request", new Request(api, { method: "POST", body: "{}" }), "host"],
    ["the auth frontend API on the product domain", `https://clerk.dev.${PRODUCT_DOMAIN}/v1/client`, "host"],
    ["an auth-service URL with .clerk. in it", "https://foo.clerk.accounts.dev/v1/environment", "host"],
    ["a query that mentions .clerk.", "https://bucket.s3.example.test/up?redirect=a.clerk.b", "host"],
    ["the auth telemetry host", "https://clerk-telemetry.com/v1/event", "host"],
    ["a presigned object-store URL", new URL("https://bucket.s3.example.test/file?X-Amz-Signature=abc"), "page"],
    ["the crash-report service", new Request("https://o1.ingest.sentry.io/api/1/envelope/"), "page"],
    ["the bare product domain without a subdomain dot", `https://${PRODUCT_DOMAIN}x.test/`, "page"],
  ])("%s: routed by its URL, the input passed on unchanged", async (_, input, route) => {
    const { page, host, fetch } = routed();
    const init = { headers: { "x-test": "1" } };
    const response = await fetch(input, init);
    expect(await response.text()).toBe(route);
    const called = route === "host" ? host : page;
    const other = route === "host" ? page : host;
    expect(called).toHaveBeenCalledWith(input, init);
    expect(other).not.toHaveBeenCalled();
  });

  it("reads the URL of strings, URL objects and requests", () => {
    expect(requestUrl("https://a.test/x")).toBe("https://a.test/x");
    expect(requestUrl(new URL("https://a.test/y?q=1"))).toBe("https://a.test/y?q=1");
    expect(requestUrl(new Request("https://a.test/z"))).toBe("https://a.test/z");
  });

  it("waits for the plugin module before the first routed request", async () => {
    let release!: (f: typeof fetch) => void;
    const host = vi.fn(async (_input: RequestInfo | URL) => new Response("host"));
    const fetch = createRoutedFetch(vi.fn(), new Promise((r) => (release = r)));
    const pending = [fetch(api), fetch(api + "/2")];
    await Promise.resolve();
    expect(host).not.toHaveBeenCalled();
    release(host);
    await Promise.all(pending);
    expect(host.mock.calls.map((c) => c[0])).toEqual([api, api + "/2"]);
  });

  it("logs a failed host request without query or headers and rethrows the same error", async () => {
    const error = new Error(`url not allowed on the configured scope: ${api}?token=secret123`);
    const host = vi.fn(async () => {
      throw error;
    });
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const fetch = createRoutedFetch(vi.fn(), Promise.resolve(host));
    await expect(
      fetch(`${api}?token=secret123`, { headers: { Authorization: "Bearer secret456" } }),
    ).rejects.toBe(error);
    expect(log).toHaveBeenCalledTimes(1);
    const logged = log.mock.calls[0].map(String).join(" ");
    expect(logged).toContain(api);
    expect(logged).not.toContain("secret");
  });
});

describe("log scrubbing", () => {
  it.each([
    ["https://a.test/p?token=1#frag", "https://a.test/p"],
    ["not a url", "(unparsable URL)"],
  ])("loggableUrl(%s)", (url, out) => expect(loggableUrl(url)).toBe(out));

  it("strips queries from URLs quoted in an error text", () => {
    expect(loggableError(new TypeError("failed https://x.test/a?sig=zz and wss://y.test/b?k=1"))).toBe(
      "TypeError: failed https://x.test/a and wss://y.test/b",
    );
  });

  it("has a host-routed test that is a plain substring test", () => {
    expect(isHostRoutedUrl("https://cdn.test/?next=https://api.x.zelm.ai", [".zelm.ai"])).toBe(true);
    expect(isHostRoutedUrl("https://zelm.ai/", [".zelm.ai"])).toBe(false);
  });
});
