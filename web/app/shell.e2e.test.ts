import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";
import { allowHeldRenders, holdRenders, openSignedIn, releaseRenders, useWebUi } from "../e2e";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";

const web = useWebUi();
let platform: FakePlatform;
beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort") });
});
afterAll(() => platform?.close());
beforeEach(() => platform.state.reset());

const path = (page: Page) => page.evaluate(() => location.pathname + location.search);
const waitForPath = (page: Page, expected: string) =>
  page.waitForFunction((p) => location.pathname + location.search === p, expected);
const navItems = (page: Page) => page.getByRole("navigation", { name: "Main" }).getByRole("link");
const persistedCache = (page: Page) => page.evaluate(() => localStorage.getItem("zelm.desktop.reactQuery") ?? "");

async function signIn(page: Page, email = "ada@example.test") {
  await openSignedIn(page, web.origin, "/", email);
  await navItems(page).first().waitFor();
}

describe("signed-in app shell in a browser", () => {
  it("signing in shows the sidebar with its ten items", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page);
      expect(await navItems(page).allTextContents()).toEqual([
        "Home",
        "Agents",
        "Teams",
        "Projects",
        "Knowledge",
        "Connections",
        "Billing",
        "Usage",
        "Settings",
        "Account",
      ]);
      await navItems(page).filter({ hasText: "Usage" }).click();
      await waitForPath(page, "/usage");
      // The router commits the new page a moment after the address changes.
      await page.getByRole("heading", { level: 1, name: "Usage" }).waitFor();
      expect(await page.getByRole("heading", { level: 1 }).textContent()).toBe("Usage");
    });
  });

  it("signed out, /billing lands on /sign-in", async () => {
    await web.withPage({}, async (page) => {
      await page.goto(web.origin + "/billing");
      await page.getByRole("form", { name: "Sign in" }).waitFor();
      expect(await path(page)).toBe("/sign-in");
    });
  });

  it("an agent chat path lands on the agent's page and unknown paths on /", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page);
      await page.goto(web.origin + "/agent/a1/chat?sessionId=s");
      await waitForPath(page, "/agents/a1");
      await page.goto(web.origin + "/no/such/page");
      await waitForPath(page, "/");
      await navItems(page).first().waitFor();
    });
  });

  it("switching organisation clears the cache and lands on /", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page);
      await navItems(page).filter({ hasText: "Teams" }).click();
      await waitForPath(page, "/teams");
      // The chat roster of the personal workspace is cached and persisted.
      await page.waitForFunction(() => (localStorage.getItem("zelm.desktop.reactQuery") ?? "").includes('["agents","roster",null]'));

      await page.getByRole("button", { name: "Switch organisation" }).click();
      await page.getByRole("menuitemradio", { name: /Acme/ }).click();
      await waitForPath(page, "/");
      await page.waitForFunction(() => (localStorage.getItem("zelm.desktop.reactQuery") ?? "").includes('"org_acme"'));
      expect(await persistedCache(page)).not.toContain('["agents","roster",null]');
      expect(await page.getByRole("button", { name: "Switch organisation" }).textContent()).toContain("Acme");
    });
  });

  it("the tray's Settings… opens Settings in the main window, whatever page it showed", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await signIn(page);
      await navItems(page).filter({ hasText: "Usage" }).click();
      await waitForPath(page, "/usage");
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.emit("tray-click", "settings"));
      await waitForPath(page, "/settings");
      await page.getByRole("heading", { level: 1, name: "Settings" }).waitFor();
      // Items not named for a page leave the page where it is.
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.emit("tray-click", "open-home"));
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.emit("tray-click", "constructor"));
      await page.getByRole("heading", { level: 1, name: "Settings" }).waitFor();
      expect(await path(page)).toBe("/settings");
    });
  });

  it("the tray's Settings… that a rebuilt main window hears before its app is up still opens Settings", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await signIn(page);
      // The app mounts once the auth client has loaded; hold that until the click is in.
      await page.addInitScript(() => {
        const host = window.__ZELM_FAKE_HOST__!;
        host.handle("plugin:clerk|initialize", (args) =>
          new Promise((release) => Object.assign(window, { releaseAuth: release })).then(() => ({
            publishableKey: args.publishableKey,
            authorizationHeader: localStorage.getItem("zelm-fake-host:auth-header"),
          })),
        );
      });
      await page.goto(web.origin + "/");
      // As the host does: the click it holds for the new window goes out once the page listens.
      await page.waitForFunction(
        () => window.__ZELM_FAKE_HOST__!.listenedEvents().includes("tray-click") && "releaseAuth" in window,
      );
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.emit("tray-click", "settings"));
      await page.evaluate(() => (window as unknown as { releaseAuth: () => void }).releaseAuth());
      await page.getByRole("heading", { level: 1, name: "Settings" }).waitFor();
      expect(await path(page)).toBe("/settings");
    });
  });

  it("the tray's Settings… heard while a rebuilt main window still shows its start address lands on Settings", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await allowHeldRenders(page);
      await signIn(page);
      // Marks each answer of the onboarding check once the page has read its body.
      await page.addInitScript(() => {
        const read = Response.prototype.text;
        Response.prototype.text = async function (this: Response) {
          const body = await read.call(this);
          if (this.url.includes("/auth/onboarding/status")) document.documentElement.dataset.onboardingRead = "1";
          return body;
        };
      });
      platform.log.clear();
      platform.faults.add({ fault: "hold", method: "GET", path: "/auth/onboarding/status" });
      // The address the host opens a main window at: only the route table's catch-all sends it home.
      await page.goto(web.origin + "/index.html");
      await expect.poll(() => platform.log.entries.some((e) => e.path === "/auth/onboarding/status")).toBe(true);

      // The click's page is pushed, and the router's move there waits; the last
      // gate opens meanwhile, in a render of its own that still shows the start address.
      await holdRenders(page);
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.emit("tray-click", "settings"));
      await waitForPath(page, "/settings");
      expect(platform.release()).toBe(1);
      await page.waitForFunction(() => document.documentElement.dataset.onboardingRead === "1");
      await releaseRenders(page);

      await page.getByRole("heading", { level: 1, name: "Settings" }).or(page.getByRole("heading", { level: 1, name: "Home" })).waitFor();
      expect(await path(page)).toBe("/settings");
      await page.getByRole("heading", { level: 1, name: "Settings" }).waitFor();
    });
  });

  it("a popout window that hears the tray's Settings… stays on its chat", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openSignedIn(page, web.origin, "/chat/agt_atlas7k2m?fakeWindow=popout-chat");
      await page.getByRole("textbox", { name: "Message" }).waitFor();
      await page.waitForFunction(() => window.__ZELM_FAKE_HOST__!.listenedEvents().includes("tray-click"));
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.emit("tray-click", "settings"));
      expect(await path(page)).toBe("/chat/agt_atlas7k2m?fakeWindow=popout-chat");
    });
  });

  it("a deep-link event from the host opens the agent's chat in the main window, with the sidebar", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await signIn(page);
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.emit("deep-link", "zelm://chat/agt_atlas7k2m"));
      await waitForPath(page, "/agents/agt_atlas7k2m");
      await page.getByRole("heading", { name: "Atlas", level: 1 }).waitFor();
      await navItems(page).first().waitFor();
      const calls = await page.evaluate(() => window.__ZELM_FAKE_HOST__!.calls.map((c) => c.cmd));
      expect(calls).toContain("plugin:window|show");
      expect(calls).toContain("plugin:window|set_focus");
    });
  });
});
