// At 800×600 the pages outside the app's frame are taller than the window:
// the mouse wheel and the keyboard bring their last button within reach,
// while the frame itself keeps the window and scrolls inside.
import { describe, expect, it } from "vitest";
import type { Locator, Page } from "playwright-core";
import { signIn, usePlatformStandIn, useWebUi } from "../e2e";

const web = useWebUi();
const standIn = usePlatformStandIn();
const SMALL = { width: 800, height: 600 };
const POLL = { timeout: 20_000, interval: 100 };

const inWindow = (target: Locator) =>
  target.evaluate((el) => {
    const box = el.getBoundingClientRect();
    return box.top >= 0 && box.bottom <= window.innerHeight;
  });
const windowScroll = (page: Page) => page.evaluate(() => window.scrollY);
const atPageEnd = (page: Page) => page.evaluate(() => window.scrollY + window.innerHeight >= document.documentElement.scrollHeight);

/** Turns the wheel over the page until `target` is wholly in the window, then presses it where it shows. */
async function wheelToAndPress(page: Page, target: Locator) {
  expect(await inWindow(target), "out of reach before any scrolling").toBe(false);
  await page.mouse.move(SMALL.width / 2, SMALL.height / 2);
  await expect
    .poll(async () => {
      await page.mouse.wheel(0, 300);
      return inWindow(target);
    }, POLL)
    .toBe(true);
  // Pressed at its place on screen: a locator's click would scroll it there by script.
  const box = (await target.boundingBox())!;
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

/** The sign-in form filled in; where it leads is up to the account. */
async function submitSignIn(page: Page, email: string) {
  await page.goto(web.origin + "/sign-in");
  await page.getByLabel("Email address").fill(email);
  await page.getByLabel("Password").fill("password");
  await page.getByRole("button", { name: "Continue" }).click();
}

describe("a small window", () => {
  it("the onboarding's model step scrolls with the wheel to its Continue", async () => {
    await web.withPage({ viewport: SMALL }, async (page) => {
      await submitSignIn(page, "noor@example.test");
      await page.getByRole("button", { name: "Get Started" }).click();
      await page.getByRole("heading", { name: "Have a referral code?" }).waitFor();
      await page.getByRole("button", { name: "Skip", exact: true }).click();
      await page.getByLabel("Agent name").fill("Scout");
      await page.getByRole("button", { name: "Continue", exact: true }).click();
      await page.getByRole("button", { name: "Continue", exact: true }).click();
      await page.getByRole("heading", { name: "Choose a default model" }).waitFor();

      await wheelToAndPress(page, page.getByRole("button", { name: "Continue", exact: true }));
      await page.getByRole("heading", { name: "Choose a template" }).waitFor();
    });
  });

  it("the plan page scrolls with the keyboard and the wheel to its last Subscribe", async () => {
    standIn.platform.state.set("subscription", { status: "none", tier: null, discount: null });
    await web.withPage({ viewport: SMALL, fakeHost: true }, async (page) => {
      await submitSignIn(page, "ada@example.test");
      await page.getByRole("button", { name: "Choose a plan" }).click();
      await page.getByRole("heading", { name: "Choose your plan" }).waitFor();
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.handle("plugin:opener|open_url", () => null));
      const last = page.getByRole("button", { name: /^Subscribe to / }).last();
      await last.waitFor();

      await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
      await page.keyboard.press("End");
      // End and Home scroll smoothly, and the browser may drop a Home that
      // reaches a busy page as End's scroll finishes: End's scroll ends first.
      await expect.poll(() => atPageEnd(page), POLL).toBe(true);
      expect(await inWindow(last)).toBe(true);
      await page.keyboard.press("Home");
      await expect.poll(() => windowScroll(page), POLL).toBe(0);

      await wheelToAndPress(page, last);
      await page.getByRole("heading", { name: "Completing in your browser…" }).waitFor();
      await expect.poll(() => page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:opener|open_url").length), POLL).toBe(1);
    });
  });

  it("the app's frame keeps the window: its page scrolls inside, the window never", async () => {
    await web.withPage({ viewport: SMALL }, async (page) => {
      await signIn(page, web.origin);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Agents" }).click();
      const main = page.getByRole("main");
      await main.getByRole("heading", { name: "Agents", level: 1 }).waitFor();
      expect(await page.evaluate(() => document.scrollingElement!.scrollHeight <= window.innerHeight)).toBe(true);

      await page.mouse.move(SMALL.width / 2, SMALL.height / 2);
      await expect
        .poll(async () => {
          await page.mouse.wheel(0, 300);
          return main.evaluate((el) => el.scrollTop);
        }, POLL)
        .toBeGreaterThan(0);
      expect(await windowScroll(page)).toBe(0);
    });
  });
});
