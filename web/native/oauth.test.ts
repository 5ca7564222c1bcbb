import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getApiUrl } from "../config";
import { installFakeIpc, type FakeIpc } from "./testing/fakeIpc";
import { buildOAuthStartUrl, OAUTH_ROUND_TRIP_MS, resolveOAuthCallback, startOAuthConnectFlow } from "./oauth";

let fake: FakeIpc;
beforeEach(() => {
  fake = installFakeIpc({ handlers: { "plugin:opener|open_url": () => null } });
});
afterEach(() => {
  fake.uninstall();
  vi.useRealTimers();
});

describe("buildOAuthStartUrl", () => {
  it.each([
    [["google", "agent", {}], "provider=google&tenantId=&scope=agent"],
    [["google", "agent", { scopes: [] }], "provider=google&tenantId=&scope=agent"],
    [
      ["ms", "org", { tenantId: "t 1", scopes: ["a", "b"], integrationId: "int_1" }],
      "provider=ms&tenantId=t+1&scope=org&scopes=a%2Cb&integrationId=int_1",
    ],
  ] as const)("%j -> %s", (args, query) => {
    expect(buildOAuthStartUrl(...(args as unknown as Parameters<typeof buildOAuthStartUrl>))).toBe(
      `${getApiUrl()}/connect/oauth/start?${query}`,
    );
  });
});

/** Starts a flow and answers the nonce that the opened URL carries. */
async function startFlow(startUrl = "https://api.dev.zelm.ai/connect/oauth/start?provider=g&nonce=old") {
  const promise = startOAuthConnectFlow(startUrl);
  promise.catch(() => undefined);
  await vi.waitFor(() => expect(fake.callsOf("plugin:opener|open_url").length).toBeGreaterThan(0));
  const opened = new URL(String(fake.callsOf("plugin:opener|open_url").at(-1)!.url));
  return { promise, opened, nonce: opened.searchParams.get("nonce")! };
}

describe("OAuth connect flow", () => {
  it("opens the start URL in the browser with native return mode and a fresh nonce", async () => {
    const { opened, nonce } = await startFlow();
    expect(opened.searchParams.get("returnMode")).toBe("native");
    expect(opened.searchParams.getAll("nonce")).toEqual([nonce]);
    expect(nonce).not.toBe("old");
    resolveOAuthCallback({ nonce, status: "connected" });
  });

  it.each([
    [{ status: "connected", connectionId: "c1" }, { resolves: { status: "connected", connectionId: "c1" } }],
    [{ status: "error", error: "access_denied" }, { rejects: "access_denied" }],
    [{ status: "error", error: "" }, { rejects: "oauth_failed" }],
    [{ status: "cancelled" }, { rejects: "oauth_failed" }],
  ])("callback %j settles the flow: %j", async (params, outcome) => {
    const { promise, nonce } = await startFlow();
    expect(resolveOAuthCallback({ ...params, nonce })).toBe(true);
    if ("resolves" in outcome) await expect(promise).resolves.toEqual({ ...outcome.resolves, nonce });
    else await expect(promise).rejects.toThrow(new Error(outcome.rejects));
    // The same callback again finds nothing to settle.
    expect(resolveOAuthCallback({ ...params, nonce })).toBe(false);
  });

  it("ignores callbacks without a nonce or with another window's nonce", async () => {
    const { nonce } = await startFlow();
    expect(resolveOAuthCallback({ status: "connected" })).toBe(false);
    expect(resolveOAuthCallback({ nonce: "someone-else", status: "connected" })).toBe(false);
    expect(resolveOAuthCallback({ nonce, status: "connected" })).toBe(true);
  });

  it("rejects with timeout after five minutes and then drops the late callback", async () => {
    vi.useFakeTimers();
    const { promise, nonce } = await startFlow();
    vi.advanceTimersByTime(OAUTH_ROUND_TRIP_MS - 1);
    expect(resolveOAuthCallback({ nonce: "other", status: "connected" })).toBe(false);
    vi.advanceTimersByTime(1);
    await expect(promise).rejects.toThrow(new Error("timeout"));
    expect(OAUTH_ROUND_TRIP_MS).toBe(300_000);
    expect(resolveOAuthCallback({ nonce, status: "connected" })).toBe(false);
  });

  it("fails with the opener's error when the browser cannot be opened", async () => {
    fake.handle("plugin:opener|open_url", () => {
      throw "Not allowed to open url https://api.dev.zelm.ai/x";
    });
    const promise = startOAuthConnectFlow("https://api.dev.zelm.ai/x");
    await expect(promise).rejects.toThrow("Not allowed to open url");
  });
});
