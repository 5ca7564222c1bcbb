import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { axeFindings, usePlatformStandIn, useWebUi } from "../e2e";
import { appShown, focusWindow, signIn } from "./testing/e2eSession";

const web = useWebUi();
const standIn = usePlatformStandIn();
beforeEach(() => {
  standIn.platform.state.set("subscription", { status: "none", tier: null, discount: null });
});

async function openPlans(page: Page) {
  await signIn(page, web.origin);
  await page.getByRole("button", { name: "Choose a plan" }).click();
  await page.getByRole("heading", { name: "Choose your plan" }).waitFor();
}
const prices = (page: Page) => page.getByTestId("plan-price").allTextContents();
const openedUrls = (page: Page) => page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:opener|open_url").map((a) => String(a.url)));

describe("plan selection in a browser", () => {
  it("shows the launch prices monthly and ten months a year yearly", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openPlans(page);
      expect(await prices(page)).toEqual(["$14.50/mo$29/mo", "$49.50/mo$99/mo", "$149.50/mo$299/mo", "$499.50/mo$999/mo"]);
      await page.getByText("Launch offer — 50% off your first 3 months").waitFor();
      expect(await axeFindings(page)).toEqual([]);
      await page.getByRole("radio", { name: "Yearly" }).click();
      expect(await prices(page)).toEqual([
        "$290/yr2 months free",
        "$990/yr2 months free",
        "$2990/yr2 months free",
        "$9990/yr2 months free",
      ]);
    });
  });

  it("checkout opens in the browser, and the completed plan lets the user in", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openPlans(page);
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.handle("plugin:opener|open_url", () => null));
      await page.getByRole("button", { name: "Subscribe to Normal" }).click();
      await page.getByRole("heading", { name: "Completing in your browser…" }).waitFor();
      // The waiting screen shows as the opener is asked, not after it answered.
      await expect
        .poll(() => openedUrls(page))
        .toEqual([expect.stringMatching(/^http:\/\/127\.0\.0\.1:\d+\/dashboard\/select-plan\?tier=individual_normal&interval=month$/)]);
      expect(await axeFindings(page)).toEqual([]);

      standIn.platform.state.set("subscription", { status: "active", tier: "individual_normal", discount: null });
      await page.getByRole("button", { name: "I've completed checkout" }).click();
      await appShown(page);
      expect(await page.evaluate(() => location.pathname)).toBe("/");
    });
  });

  it("a browser that cannot be opened returns to the plans with the error", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openPlans(page);
      await page.evaluate(() =>
        window.__ZELM_FAKE_HOST__!.handle("plugin:opener|open_url", () => {
          throw new Error("no browser configured");
        }),
      );
      await page.getByRole("button", { name: "Subscribe to Pro" }).click();
      const alert = page.getByRole("alert");
      await alert.waitFor();
      expect(await alert.textContent()).toContain("no browser configured");
      await page.getByRole("heading", { name: "Choose your plan" }).waitFor();
    });
  });

  it("a plan bought after a lapse is the one the Billing plan card names", async () => {
    standIn.platform.state.set("subscription", { status: "active", tier: "individual_normal", discount: null });
    await web.withPage({ fakeHost: true }, async (page) => {
      await signIn(page, web.origin);
      await appShown(page);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Billing" }).click();
      const planCard = page.getByRole("heading", { name: "Plan", exact: true }).locator("xpath=../..");
      await planCard.getByText("Normal", { exact: true }).waitFor();

      // The plan lapses; the next look at the window finds out and asks for a new one.
      standIn.platform.state.set("subscription", { status: "none", tier: null, discount: null });
      await focusWindow(page);
      await page.getByRole("heading", { name: "Subscription required" }).waitFor();
      await page.getByRole("button", { name: "Choose a plan" }).click();
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.handle("plugin:opener|open_url", () => null));
      await page.getByRole("button", { name: "Subscribe to Pro" }).click();
      await page.getByRole("heading", { name: "Completing in your browser…" }).waitFor();
      await expect.poll(() => openedUrls(page)).toHaveLength(1);
      standIn.platform.state.set("subscription", { status: "active", tier: "individual_pro", discount: null });
      // Back from the browser: the window's focus rechecks, unless the check as it opened already saw the plan.
      await focusWindow(page);
      await appShown(page);

      // Well inside the card's one-minute refresh.
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Billing" }).click();
      await expect.poll(() => planCard.locator("p").first().textContent()).toBe("Pro");
    });
  });
});
