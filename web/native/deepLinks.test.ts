import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpc } from "./testing/fakeIpc";
import { handleDeepLinkUrl } from "./deepLinks";
import { resolveOAuthCallback, startOAuthConnectFlow } from "./oauth";

let fake: FakeIpc;
let warn: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  window.history.replaceState(null, "", "/");
  window.location.hash = "";
  fake = installFakeIpc({
    label: "popout-chat",
    handlers: { "plugin:window|show": () => null, "plugin:window|set_focus": () => null, "plugin:opener|open_url": () => null },
  });
  warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
});
afterEach(() => {
  fake.uninstall();
  vi.restoreAllMocks();
});

const UNHANDLED = "[deep-link] unhandled URL";
const windowCalls = () => fake.calls.filter((c) => c.cmd.startsWith("plugin:window|")).map((c) => [c.cmd, c.args.label]);
const SHOWN = [
  ["plugin:window|show", "popout-chat"],
  ["plugin:window|set_focus", "popout-chat"],
];

describe("deep-link router", () => {
  it.each([
    ["zelm://chat/a1", "/chat/a1"],
    ["zelm://chat/a1?sessionId=s", "/chat/a1?sessionId=s"],
    ["zelm://agent/a1", "/agent/a1/chat"],
    ["zelm://agent/a1?sessionId=s%201", "/agent/a1/chat?sessionId=s%201"],
    ["zelm://auth/callback?code=x&state=y", "/oauth-callback?code=x&state=y"],
    ["zelm://auth/callback", "/oauth-callback"],
  ])("%s pushes %s after showing and focusing the window", async (link, route) => {
    const popstate = vi.fn();
    window.addEventListener("popstate", popstate);
    await handleDeepLinkUrl(link);
    window.removeEventListener("popstate", popstate);
    expect(window.location.pathname + window.location.search).toBe(route);
    expect(popstate).toHaveBeenCalledTimes(1);
    expect(windowCalls()).toEqual(SHOWN);
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    ["zelm://agent", "//agent"],
    ["zelm://chat/", "//chat/"],
    ["zelm://chat/..%2Fsettings", "//chat/..%2Fsettings"],
    ["zelm://chat/%2E%2E", "//chat"],
    ["zelm://agent/a%2F1", "//agent/a%2F1"],
    ["zelm://connect/other?nonce=n", "//connect/other"],
    ["zelm://auth/elsewhere", "//auth/elsewhere"],
    ["zelm://settings/x", "//settings/x"],
  ])("%s shows the window, moves nowhere and logs unhandled %s", async (link, logged) => {
    await handleDeepLinkUrl(link);
    expect(window.location.pathname).toBe("/");
    expect(windowCalls()).toEqual(SHOWN);
    expect(warn).toHaveBeenCalledWith(UNHANDLED, logged);
  });

  it("moves the router the app installed, which keeps its own history entries", async () => {
    vi.resetModules();
    const links = await import("./deepLinks");
    const navigate = vi.fn();
    links.routeDeepLinksWith(navigate);
    const entries = window.history.length;
    await links.handleDeepLinkUrl("zelm://agent/a1?sessionId=s");
    await links.handleDeepLinkUrl("zelm://chat/a2");
    expect(navigate.mock.calls).toEqual([["/agent/a1/chat?sessionId=s"], ["/chat/a2"]]);
    expect(window.history.length).toBe(entries);
    expect(window.location.pathname + window.location.hash).toBe("/");
  });

  it("ignores other schemes without showing the window, and logs unparsable links", async () => {
    await handleDeepLinkUrl("https://zelm.ai/chat/a1");
    expect(windowCalls()).toEqual([]);
    expect(warn).not.toHaveBeenCalled();
    await handleDeepLinkUrl("not a url");
    expect(warn).toHaveBeenCalledWith("[deep-link] invalid URL", "not a url");
    expect(window.location.pathname).toBe("/");
  });

  it("a connect callback settles the flow of this page and is dropped when repeated", async () => {
    const flow = startOAuthConnectFlow("https://api.dev.zelm.ai/connect/oauth/start?provider=g");
    await vi.waitFor(() => expect(fake.callsOf("plugin:opener|open_url")).toHaveLength(1));
    const nonce = new URL(String(fake.callsOf("plugin:opener|open_url")[0].url)).searchParams.get("nonce")!;
    const link = `zelm://connect/callback?nonce=${nonce}&status=connected&status=connected&connectionId=c1`;
    await handleDeepLinkUrl(link);
    await expect(flow).resolves.toEqual({ nonce, status: "connected", connectionId: "c1" });
    expect(window.location.pathname).toBe("/");
    await handleDeepLinkUrl(link);
    expect(warn).toHaveBeenCalledWith("[deep-link] connect callback dropped — nonce did not match an in-flight flow");
    expect(resolveOAuthCallback({ nonce, status: "connected" })).toBe(false);
  });
});

describe("initDeepLinks", () => {
  async function freshInit() {
    vi.resetModules();
    return (await import("./deepLinks")).initDeepLinks;
  }

  it("routes host deep-link events and reads the launch link once per program start in the main window", async () => {
    fake.uninstall();
    sessionStorage.clear();
    fake = installFakeIpc({
      label: "main",
      handlers: { "plugin:deep-link|get_current": () => ["zelm://chat/launch"], "plugin:window|show": () => null, "plugin:window|set_focus": () => null },
    });
    await (await freshInit())();
    expect(window.location.pathname).toBe("/chat/launch");
    fake.emit("deep-link", "zelm://chat/a1");
    await vi.waitFor(() => expect(window.location.pathname).toBe("/chat/a1"));

    // A reload of the same window: events again, but the launch link is not replayed.
    await (await freshInit())();
    expect(fake.callsOf("plugin:deep-link|get_current")).toHaveLength(1);
    expect(window.location.pathname).toBe("/chat/a1");
  });

  it("the popout window never asks for the launch link", async () => {
    sessionStorage.clear();
    fake.handle("plugin:deep-link|get_current", () => ["zelm://chat/launch"]);
    await (await freshInit())();
    expect(fake.callsOf("plugin:deep-link|get_current")).toHaveLength(0);
    expect(fake.listenedEvents()).toEqual(["deep-link"]);
  });

  it("logs a refused subscription", async () => {
    fake.handle("plugin:event|listen", () => {
      throw "Command plugin:event|listen not allowed by ACL";
    });
    await (await freshInit())();
    expect(warn).toHaveBeenCalledWith("[deep-link] failed to initialise", expect.anything());
  });
});
