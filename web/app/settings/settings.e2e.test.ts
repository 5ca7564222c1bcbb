import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactPath, axeFindings, openSignedIn, usePlatformStandIn, useWebUi } from "../../e2e";

const web = useWebUi();
usePlatformStandIn();

const signIn = (page: Page, email = "ada@example.test") => openSignedIn(page, web.origin, "/", email);

const autostartCalls = (page: Page) =>
  page.evaluate(() => window.__ZELM_FAKE_HOST__!.calls.filter((c) => c.cmd.startsWith("plugin:autostart|") && c.cmd !== "plugin:autostart|is_enabled").map((c) => c.cmd));

describe("the consent banner", () => {
  it("Accept hides it for good, across reloads", async () => {
    await web.withPage({ analyticsConsent: "unknown" }, async (page) => {
      await page.goto(web.origin + "/sign-in");
      const banner = page.getByRole("dialog", { name: "Analytics consent" });
      await banner.waitFor();
      expect(await axeFindings(page)).toEqual([]);
      await banner.getByRole("button", { name: "Accept" }).click();
      await banner.waitFor({ state: "detached" });
      await page.reload();
      await page.getByRole("form", { name: "Sign in" }).waitFor();
      expect(await banner.count()).toBe(0);
      expect(await page.evaluate(() => localStorage.getItem("zelm-analytics-consent"))).toBe("granted");
    });
  });
});

describe("Settings", () => {
  it("launch at login sends enable and disable to the host, and a refused change goes back", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await signIn(page);
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      await page.goto(web.origin + "/settings");
      const toggle = page.getByRole("switch", { name: "Launch Zelm at login" });
      await toggle.waitFor();
      expect(await toggle.getAttribute("aria-checked")).toBe("false");
      await toggle.click();
      await expect.poll(() => toggle.getAttribute("aria-checked")).toBe("true");
      await toggle.click();
      await expect.poll(() => autostartCalls(page)).toEqual(["plugin:autostart|enable", "plugin:autostart|disable"]);

      await page.evaluate(() =>
        window.__ZELM_FAKE_HOST__!.handle("plugin:autostart|enable", () => {
          throw "the login items service refused";
        }),
      );
      await toggle.click();
      await page.getByRole("alert").filter({ hasText: "the login items service refused" }).waitFor();
      expect(await toggle.getAttribute("aria-checked")).toBe("false");

      // This fake host has no notification plugin, so asking for permission is refused.
      const notifications = page.getByRole("switch", { name: "Notifications" });
      await notifications.click();
      await notifications.click();
      await page.getByRole("alert").filter({ hasText: "Notifications are not allowed for Zelm." }).waitFor();
      expect(await notifications.getAttribute("aria-checked")).toBe("true");
      expect(await axeFindings(page)).toEqual([]);
      await page.screenshot({ path: artifactPath("settings-autostart-failed.png"), fullPage: true });
    });
  });

  it("a stored empty hot-key text survives a reload, and the host's own shortcut is named", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page);
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      await page.goto(web.origin + "/settings");
      const field = page.getByRole("textbox", { name: "Global hotkey" });
      // Chromium here runs on Linux, where the shortcut is pressed with Control.
      expect(await field.inputValue()).toBe("Ctrl+Shift+A");
      await page.getByText("The desktop app listens for Control+Shift+A.").waitFor();
      await field.fill("");
      await page.reload();
      await field.waitFor();
      expect(await field.inputValue()).toBe("");
      expect(await page.evaluate(() => localStorage.getItem("zelm-desktop:hotkey"))).toBe("");
      await page.getByText("Stage: development").waitFor();
    });
  });

  it("Account shows the profile form of the signed-in user and saves a name", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page);
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      await page.goto(web.origin + "/account");
      await page.getByRole("heading", { name: "Account", level: 1 }).waitFor();
      const form = page.getByRole("form", { name: "Profile details" });
      await form.getByText("ada@example.test").waitFor();
      await form.getByLabel("First name").fill("Augusta");
      await form.getByRole("button", { name: "Save" }).click();
      await page.getByRole("button", { name: /Augusta Lovelace/ }).waitFor();
      expect(await axeFindings(page)).toEqual([]);
    });
  });
});
