import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { openSignedIn, signIn, usePlatformStandIn, useWebUi } from "../e2e";

const web = useWebUi();
usePlatformStandIn();

/** The page's endless animations, by name, with their play state. */
const endless = (page: Page) =>
  page.evaluate(() =>
    document
      .getAnimations()
      .filter((a) => a.effect?.getComputedTiming().iterations === Infinity && a.playState !== "finished")
      .map((a) => ({ name: (a as CSSAnimation).animationName, state: a.playState }))
      .sort((x, y) => x.name.localeCompare(y.name)),
  );

/**
 * Hides or shows the page as the web engine does when the desktop window is
 * minimised, hidden or closed to the tray, and restored: the document's
 * visibility changes and it hears visibilitychange. A headless browser has no
 * window to minimise, so the document's own visibility is overridden.
 */
async function setHidden(page: Page, hidden: boolean) {
  await page.evaluate((hide) => {
    if (hide) {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    } else {
      delete (document as { hidden?: boolean }).hidden;
      delete (document as { visibilityState?: string }).visibilityState;
    }
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

const pulse = (state: string, count: number) => Array.from({ length: count }, () => ({ name: "zelm-pulse-dot", state }));

// Once a screen's data is in, its skeletons and spinners are gone; what still
// moves is the presence dot of each online agent, and only while the window
// is seen.
const RESTING_SCREENS = [
  { screen: "Home", path: "/", ready: "Online now · 3", dots: 3 },
  { screen: "an online agent's open chat", path: "/agents/agt_atlas7k2m", ready: "Online", dots: 1 },
];

describe("motion on resting screens in a browser", () => {
  it.each(RESTING_SCREENS)("$screen moves nothing but its presence dots, and those stop while hidden", async ({ path, ready, dots }) => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, path);
      await page.getByText(ready, { exact: true }).first().waitFor();
      await expect.poll(() => endless(page)).toEqual(pulse("running", dots));

      await setHidden(page, true);
      await expect.poll(() => endless(page)).toEqual(pulse("paused", dots));
      await setHidden(page, false);
      await expect.poll(() => endless(page)).toEqual(pulse("running", dots));
    });
  });

  it("under reduced motion Home moves nothing once loaded", async () => {
    await web.withPage({}, async (page) => {
      await page.emulateMedia({ reducedMotion: "reduce" });
      await signIn(page, web.origin);
      await page.getByText("Online now · 3").waitFor();
      await expect.poll(() => endless(page)).toEqual([]);
      expect(await page.locator("[data-online=true]").count()).toBeGreaterThan(0);
    });
  });
});
