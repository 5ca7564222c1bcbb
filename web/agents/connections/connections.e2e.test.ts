// The Connections page in Chromium with the fake host, against the platform stand-in.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { axeFindings, DOUBLE_PRESS_GAPS_MS, pressTwice, useWebUi } from "../../e2e";
import { card, dialog, openConnections, signInToConnections, useStandIn } from "./standInSteps";

const web = useWebUi();
const { control, requests } = useStandIn();

const hostCalls = (page: Page, cmd: string) =>
  page.evaluate((c) => window.__ZELM_FAKE_HOST__!.callsOf(c) as { url?: string }[], cmd);

/** Connections, with the host's URL opener answering. */
async function openWithOpener(page: Page) {
  await openConnections(page, web.origin);
  await page.evaluate(() => window.__ZELM_FAKE_HOST__!.handle("plugin:opener|open_url", () => null));
}

/** The URL the page handed to the system browser, the n-th time (from 1). */
async function openedUrl(page: Page, n = 1): Promise<URL> {
  await expect.poll(async () => (await hostCalls(page, "plugin:opener|open_url")).length).toBeGreaterThanOrEqual(n);
  return new URL((await hostCalls(page, "plugin:opener|open_url"))[n - 1].url!);
}

/** Plays the system browser: follows the start URL to the deep link and hands that to the host's event. */
async function finishInBrowser(page: Page, start: URL, rewrite?: (link: URL) => void) {
  const res = await fetch(start, { redirect: "manual" });
  const link = new URL(res.headers.get("location")!);
  rewrite?.(link);
  await page.evaluate((url) => window.__ZELM_FAKE_HOST__!.emit("deep-link", url), link.toString());
}

describe("OAuth connections", () => {
  it("connecting a provider opens its start URL with a nonce; the callback closes the dialog and lists it", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openWithOpener(page);
      await page.getByRole("button", { name: "Add connection" }).click();
      await dialog(page).getByRole("button", { name: /^Notion/ }).click();
      await dialog(page).getByText("Opening browser…").waitFor();

      const start = await openedUrl(page);
      expect(start.pathname).toBe("/connect/oauth/start");
      expect(Object.fromEntries(start.searchParams)).toMatchObject({ provider: "notion", scope: "", returnMode: "native" });
      expect(start.searchParams.get("nonce")).toMatch(/^[0-9a-f-]{36}$/);

      // A callback with another flow's nonce is not ours.
      await finishInBrowser(page, start, (link) => link.searchParams.set("nonce", "someone-else"));
      await dialog(page).getByText("Opening browser…").waitFor();

      await finishInBrowser(page, start);
      await dialog(page).waitFor({ state: "detached" });
      await card(page, "Notion").waitFor();
    });
  });

  it("the OAuth wait is called off by its Cancel button or by Escape; late callbacks for those nonces are dropped", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      const warnings: string[] = [];
      page.on("console", (message) => void (message.type() === "warning" && warnings.push(message.text())));
      await openWithOpener(page);
      await page.getByRole("button", { name: "Add connection" }).click();
      const notion = dialog(page).getByRole("button", { name: /^Notion/ });

      await notion.click();
      await dialog(page).getByText("Waiting for Notion in your browser…").waitFor();
      const cancelled = await openedUrl(page, 1);
      await dialog(page).getByRole("button", { name: "Cancel" }).click();
      await dialog(page).getByText("Waiting for Notion in your browser…").waitFor({ state: "detached" });
      expect(await notion.isEnabled()).toBe(true);

      await notion.click();
      const closed = await openedUrl(page, 2);
      await page.keyboard.press("Escape");
      await dialog(page).waitFor({ state: "detached" });

      for (const start of [cancelled, closed]) await finishInBrowser(page, start);
      await expect.poll(() => warnings.filter((w) => w.includes("connect callback dropped")).length).toBe(2);
      await page.getByRole("button", { name: "Add connection" }).click();
      await notion.waitFor();
      expect(await notion.isEnabled()).toBe(true);
      expect(await dialog(page).getByText(/Waiting for|Connection failed/).count()).toBe(0);
    });
  });

  it("waiting five minutes: the add dialog says it timed out, a reconnect stays silent", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await page.clock.install();
      await openWithOpener(page);

      await page.getByRole("button", { name: "Add connection" }).click();
      await dialog(page).getByRole("button", { name: /^Xero/ }).click();
      await openedUrl(page, 1);
      await page.clock.fastForward("05:01");
      await dialog(page).getByText("The connection timed out. Finish the flow in your browser and try again.").waitFor();
      await dialog(page).getByRole("button", { name: "Close" }).click();
      await dialog(page).waitFor({ state: "detached" });

      const reconnect = card(page, "GitHub").getByRole("button", { name: /^Reconnect/ });
      await reconnect.click();
      await card(page, "GitHub").getByRole("button", { name: "Reconnecting…" }).waitFor();
      await openedUrl(page, 2);
      await page.clock.fastForward("05:01");
      await card(page, "GitHub").getByRole("button", { name: "Reconnect" }).waitFor();
      expect(await page.getByText("Something went wrong").count()).toBe(0);
    });
  });

  it("a reconnect refused in the browser shows the page error; a granted one refreshes the list", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openWithOpener(page);
      const google = card(page, "Google Workspace");
      await expect.poll(() => google.getByText("Token expired").count()).toBe(1);

      await google.getByRole("button", { name: "Reconnect" }).click();
      const first = await openedUrl(page, 1);
      expect(Object.fromEntries(first.searchParams)).toMatchObject({ provider: "google", scope: "" });
      await finishInBrowser(page, first, (link) => {
        link.searchParams.set("status", "error");
        link.searchParams.set("error", "access_denied");
      });
      await page.getByRole("alert").filter({ hasText: "Something went wrong" }).getByText("Reconnect failed: access_denied.").waitFor();

      await google.getByRole("button", { name: "Reconnect" }).click();
      await finishInBrowser(page, await openedUrl(page, 2));
      await google.getByText("Connected", { exact: true }).waitFor();
      expect(await page.getByText("Something went wrong").count()).toBe(0);
    });
  });

  it("mobile and custom cards offer no Reconnect", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openWithOpener(page);
      for (const name of ["Mobile number", "Weather (prod)"]) {
        await card(page, name).getByRole("button", { name: "Move" }).waitFor();
        expect(await card(page, name).getByRole("button", { name: "Reconnect" }).count(), name).toBe(0);
      }
      await expect.poll(() => card(page, "Weather (prod)").getByRole("button", { name: "Edit" }).count()).toBe(1);
      expect(await card(page, "GitHub").getByRole("button", { name: "Edit" }).count()).toBe(0);
    });
  });
});

describe("double presses", () => {
  it.each(DOUBLE_PRESS_GAPS_MS)("a provider pressed twice %i ms apart opens the browser once; Disconnect pressed twice sends one DELETE", async (gap) => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openWithOpener(page);
      await page.getByRole("button", { name: "Add connection" }).click();
      await pressTwice(dialog(page).getByRole("button", { name: /^Notion/ }), gap);
      await dialog(page).getByText("Waiting for Notion in your browser…").waitFor();
      await expect.poll(async () => (await hostCalls(page, "plugin:opener|open_url")).length).toBe(1);
      await page.keyboard.press("Escape");
      await dialog(page).waitFor({ state: "detached" });
      expect(await hostCalls(page, "plugin:opener|open_url")).toHaveLength(1);

      page.on("dialog", (prompt) => void prompt.accept());
      await control("POST", "/__control/inject", { fault: "delay", ms: 1_500, method: "DELETE", path: "/connect/connections/con_github01" });
      await pressTwice(card(page, "GitHub").getByRole("button", { name: "Disconnect" }), gap);
      await card(page, "GitHub").waitFor({ state: "detached" });
      expect(await requests("DELETE", "/connect/connections/con_github01")).toHaveLength(1);
    });
  });
});

describe("disconnecting", () => {
  it("refusing the confirmation sends no DELETE; accepting removes the connection", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openWithOpener(page);
      const prompts: string[] = [];
      let answer = false;
      page.on("dialog", (d) => {
        prompts.push(d.message());
        void (answer ? d.accept() : d.dismiss());
      });

      await card(page, "Mobile number").getByRole("button", { name: "Disconnect" }).click();
      await expect.poll(() => prompts.length).toBe(1);
      expect(prompts[0]).toBe(
        "Disconnect Mobile number? This cancels the associated subscription (Mobile number — $4.50/month) and cannot be undone.",
      );
      expect(await requests("DELETE", "/connect/connections/con_mobile01")).toEqual([]);
      await expect.poll(() => card(page, "Mobile number").count()).toBe(1);

      answer = true;
      await card(page, "GitHub").getByRole("button", { name: "Disconnect" }).click();
      await card(page, "GitHub").waitFor({ state: "detached" });
      expect(prompts[1]).toBe("Disconnect GitHub? OAuth tokens will be revoked immediately.");
      expect(await requests("DELETE", "/connect/connections/con_github01")).toHaveLength(1);
    });
  });

  it("a failed disconnect shows the platform's message and keeps the card", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openWithOpener(page);
      page.on("dialog", (d) => void d.accept());
      await control("POST", "/__control/inject", { fault: "status", status: 409, message: "Connection is in use", method: "DELETE", path: "/connect/connections/" });
      await card(page, "GitHub").getByRole("button", { name: "Disconnect" }).click();
      await page.getByRole("alert").getByText("Connection is in use").waitFor();
      expect(await card(page, "GitHub").getByRole("button", { name: "Disconnect" }).isEnabled()).toBe(true);
    });
  });
});

describe("moving", () => {
  it("offers the agents but not the current scope, and a failed move keeps the dialog with its message", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openWithOpener(page);
      expect(await axeFindings(page)).toEqual([]);
      await card(page, "GitHub").getByRole("button", { name: "Move" }).click();
      const scopes = dialog(page).getByRole("list", { name: "Scopes" }).getByRole("button");
      await scopes.first().waitFor();
      expect((await scopes.allTextContents()).map((t) => t.split("agent:")[0])).toEqual(["Atlas", "Harbor", "Juniper", "Ledger", "Orbit", "Quill", "Vega"]);
      expect(await axeFindings(page)).toEqual([]);

      await scopes.filter({ hasText: "Juniper" }).click();
      await control("POST", "/__control/inject", { fault: "status", status: 403, message: "Not allowed here", method: "PATCH" });
      await dialog(page).getByRole("button", { name: "Move", exact: true }).click();
      await dialog(page).getByRole("alert").filter({ hasText: "Move failed" }).getByText("Not allowed here").waitFor();

      await dialog(page).getByRole("button", { name: "Move", exact: true }).click();
      await dialog(page).waitFor({ state: "detached" });
      await card(page, "GitHub").waitFor({ state: "detached" });
      const patches = await requests("PATCH", "/connect/connections/con_github01");
      expect(patches.map((r) => r.body)).toEqual([{ scope: "agent:agt_juniper3q" }, { scope: "agent:agt_juniper3q" }]);
    });
  });
});

describe("list states", () => {
  it("a failed list shows its error; filters narrow the list and say when nothing matches", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await control("POST", "/__control/inject", { fault: "status", status: 503, message: "Connect service down", method: "GET", path: "/connect/connections", times: 10 });
      await signInToConnections(page, web.origin);
      await page.getByText("Failed to load connections").waitFor({ timeout: 30_000 });
      await page.getByText("Connect service down").waitFor();
      await control("DELETE", "/__control/inject");

      await page.reload();
      await card(page, "GitHub").waitFor();
      await page.getByLabel("Status").selectOption("expired");
      await card(page, "GitHub").waitFor({ state: "detached" });
      await expect.poll(() => page.getByRole("article").count()).toBe(1);
      await page.getByLabel("Search accounts").fill("nobody");
      await page.getByText("No connections match your filters.").waitFor();
    });
  });
});
