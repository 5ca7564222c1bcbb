import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { advanceClockUntil, axeFindings, openSignedIn, usePlatformStandIn, useWebUi } from "../../e2e";
import { HOST_AUTH_TIMING } from "./hostAuthLoad";

const web = useWebUi();
usePlatformStandIn();

// Kept by the in-memory auth service: while it exists, the service cannot be reached.
const UNREACHABLE = "zelm-auth-standin:unreachable";
// While it exists, a load of the service's client is taken and never answered.
const UNANSWERED = "zelm-auth-standin:unanswered";

const attemptsMade = (page: Page) => page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:clerk|initialize").length);
const retryIdle = async (page: Page) => (await page.locator("button[aria-busy]").count()) === 0;

describe("a start inside the host without the auth service", () => {
  it("says the service cannot be reached, offers Retry and goes on by itself once the machine is back online", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      const errors: string[] = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await openSignedIn(page, web.origin, "/", undefined, { [UNREACHABLE]: "1" });
      await page.getByRole("heading", { name: "Can't reach the sign-in service" }).waitFor();
      expect(await page.getByText("Something went wrong").count()).toBe(0);
      expect(await axeFindings(page)).toEqual([]);

      const retry = page.getByRole("button", { name: "Retry" });
      await retry.click();
      await page.waitForFunction(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:clerk|initialize").length === 2);
      await page.waitForFunction(() => document.querySelector("button[aria-busy]") === null);
      expect(await page.getByRole("navigation", { name: "Main" }).count()).toBe(0);

      // The network comes back: the browser says so with its online event.
      await page.context().setOffline(true);
      await page.evaluate((key) => localStorage.removeItem(key), UNREACHABLE);
      await page.context().setOffline(false);
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      expect(await page.getByRole("heading", { name: "Can't reach the sign-in service" }).count()).toBe(0);
      expect(errors).toEqual([]);
    });
  });

  it("a service that never answers: the attempt is given up, Retry and the timed retry start new ones, and the app goes on once it answers", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      const errors: string[] = [];
      page.on("pageerror", (e) => errors.push(e.message));
      // The load's limits run on this clock, so the test moves past them without waiting them out.
      await page.clock.install();
      await openSignedIn(page, web.origin, "/", undefined, { [UNANSWERED]: "1" });
      const unreachable = page.getByRole("heading", { name: "Can't reach the sign-in service" });
      await advanceClockUntil(page, () => unreachable.isVisible(), { within: HOST_AUTH_TIMING.answerWithinMs });
      expect(await attemptsMade(page)).toBe(1);

      await page.getByRole("button", { name: "Retry" }).click();
      await expect.poll(() => attemptsMade(page)).toBe(2);
      expect(await retryIdle(page)).toBe(false);
      await advanceClockUntil(page, () => retryIdle(page), { within: HOST_AUTH_TIMING.answerWithinMs });
      expect(await attemptsMade(page)).toBe(2);

      // The service answers again; nobody presses Retry.
      await page.evaluate((key) => localStorage.removeItem(key), UNANSWERED);
      const app = page.getByRole("navigation", { name: "Main" });
      await advanceClockUntil(page, () => app.isVisible(), { within: HOST_AUTH_TIMING.retryAfterMs });
      expect(await attemptsMade(page)).toBe(3);
      expect(await unreachable.count()).toBe(0);
      expect(errors).toEqual([]);
    });
  });
});
