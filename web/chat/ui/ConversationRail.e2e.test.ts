// The conversation drawer of a narrow agent page in Chromium, against the
// platform stand-in's chat socket.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { openSignedIn, platformControl, usePlatformStandIn, useWebUi } from "../../e2e";

const AGENT = "agt_atlas7k2m";
const SESSIONS = 150;
const web = useWebUi();
const standIn = usePlatformStandIn();
const control = platformControl(() => standIn.platform.url);

/** Past sessions of the agent, each with one message; the service lists the newest (the last here) first. */
async function seedSessions(count: number) {
  const config = await control<{ sessions?: unknown[] } & Record<string, unknown>>("GET", "/__control/state/chat");
  const sessions = Array.from({ length: count }, (_, i) => ({
    sessionId: `ses_past_${i}`,
    agentId: AGENT,
    title: `Past talk ${i}`,
    messages: [{ id: `m${i}`, role: "user", content: `Hello ${i}`, timestamp: Date.now() - (count - i) * 60_000 }],
  }));
  await control("PUT", "/__control/state/chat", { ...config, sessions: [...(config.sessions ?? []), ...sessions] });
}

const drawer = (page: Page) => page.getByRole("dialog", { name: "Conversations" });
const session = (page: Page, i: number) => drawer(page).getByRole("button", { name: new RegExp(`^Past talk ${i}\\b`) });

const current = (page: Page) => drawer(page).locator('button[aria-current="true"]');

/** Whether the current session's row lies inside the drawer's scrolling list, in view. */
const currentInView = (page: Page) =>
  current(page).evaluate((el) => {
    let scroller = el.parentElement;
    while (scroller && getComputedStyle(scroller).overflowY !== "auto") scroller = scroller.parentElement;
    const row = el.getBoundingClientRect();
    const box = scroller!.getBoundingClientRect();
    return row.top >= box.top - 1 && row.bottom <= box.bottom + 1;
  });

describe("the conversation drawer", () => {
  it("opens again with the current session in view, far down a long list", async () => {
    await seedSessions(SESSIONS);
    await web.withPage({ viewport: { width: 800, height: 700 } }, async (page) => {
      await openSignedIn(page, web.origin, `/agents/${AGENT}`);
      const toggle = page.getByRole("button", { name: "Toggle sessions" });
      await toggle.click();
      await session(page, SESSIONS - 1).waitFor({ timeout: 15_000 });

      // Down to the oldest, a screen at a time as a reader would go, and into it.
      const list = drawer(page).getByRole("list", { name: "Past sessions" });
      await expect
        .poll(async () => {
          await list.evaluate((el) => el.parentElement!.scrollBy(0, el.parentElement!.clientHeight));
          return session(page, 2).isVisible();
        }, { timeout: 30_000 })
        .toBe(true);
      await session(page, 2).click();
      await drawer(page).waitFor({ state: "hidden" });

      await toggle.click();
      await expect.poll(() => current(page).count(), { timeout: 15_000 }).toBe(1);
      expect(await current(page).textContent()).toMatch(/^Past talk 2\b/);
      await expect.poll(() => currentInView(page)).toBe(true);
    });
  });
});
