// The desktop window has no address bar and no back button: every page of the
// main window must show the sidebar or a way back to where it was opened from.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { entered, usePlatformStandIn, useWebUi } from "../e2e";
import { currentPath, openSignedIn, signIn, waitForPath } from "../workspace/testing/browser";
import { SIDEBAR_NAV_ITEMS } from "./layout/navItems";

const web = useWebUi();
const standIn = usePlatformStandIn();

const sidebar = (page: Page) => page.getByRole("navigation", { name: "Main" });
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

/** Follows a sidebar link and waits for its page's heading; the sidebar must still be there. */
async function viaSidebar(page: Page, label: string, path: string) {
  await sidebar(page).getByRole("link", { name: label, exact: true }).click();
  await waitForPath(page, path);
  await page.getByRole("main").getByRole("heading").first().waitFor();
  await sidebar(page).waitFor();
}

describe("ways back in the main window", () => {
  it("every sidebar page and the pages opened from them keep the sidebar", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      for (const item of SIDEBAR_NAV_ITEMS) await viaSidebar(page, item.label, item.path);

      // The pages one step below the sidebar's: an agent, the creation wizard, a team, a project.
      const below: [string, string, (page: Page) => Promise<void>][] = [
        [
          "Agents",
          "/agents",
          async (p) => {
            const card = p.getByTestId("agent-card").first();
            await entered(card);
            await card.getByRole("button").first().click();
          },
        ],
        ["Agents", "/agents", (p) => button(p, "New agent").click()],
        ["Teams", "/teams", (p) => p.locator("main div[role=button]").first().click()],
        ["Projects", "/projects", (p) => p.locator("main div[role=button]").first().click()],
      ];
      for (const [label, path, open] of below) {
        await viaSidebar(page, label, path);
        await open(page);
        await page.waitForFunction((from) => location.pathname !== from, path);
        await sidebar(page).waitFor();
        const reached = await currentPath(page);
        await viaSidebar(page, "Home", "/");
        expect(reached.startsWith(path + "/")).toBe(true);
      }
    });
  });

  it("the card's Chat opens the agent's page in its chat view, with the sidebar", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      // Atlas is managed and its stored choice is the console; Chat still opens the chat.
      await page.evaluate(() => localStorage.setItem("zelm-desktop:agent-view:agt_atlas7k2m", "console"));
      await page.reload();
      const card = page.locator('[data-testid=agent-card][data-agent-id="agt_atlas7k2m"]');
      // With Atlas shown online, the section of online agents above the card is there too and no longer pushes it down.
      await entered(card.getByText("Online now", { exact: true }));
      await card.hover();
      await card.getByRole("button", { name: "Chat", exact: true }).click();
      await waitForPath(page, "/agents/agt_atlas7k2m");
      await page.getByRole("heading", { name: "Atlas", level: 1 }).waitFor();
      await sidebar(page).waitFor();
      await page.getByRole("button", { name: "Attach file" }).waitFor();
      expect(await button(page, "Open Console").count()).toBe(0);
      // The stored choice stays for the next ordinary visit.
      expect(await page.evaluate(() => localStorage.getItem("zelm-desktop:agent-view:agt_atlas7k2m"))).toBe("console");
    });
  });

  it("plan selection returns to Billing, and to the subscription screen, where it was opened from", async () => {
    // Active without a tier: Billing offers "Choose a plan".
    standIn.platform.state.set("subscription", { status: "active", tier: null, discount: null });
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await viaSidebar(page, "Billing", "/billing");
      await button(page, "Choose a plan").click();
      await page.getByRole("heading", { name: "Choose your plan" }).waitFor();
      await button(page, "Back").click();
      await waitForPath(page, "/billing");
      await sidebar(page).waitFor();

      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menuitemradio", { name: /Initech/ }).click();
      await page.getByRole("heading", { name: "Subscription required" }).waitFor();
      await button(page, "Choose a plan").click();
      await page.getByRole("heading", { name: "Choose your plan" }).waitFor();
      await button(page, "Back").click();
      await page.getByRole("heading", { name: "Subscription required" }).waitFor();
      expect(await currentPath(page)).not.toBe("/select-plan");
    });
  });

  it("Add another account leads to a sign-in page with a way back to the signed-in account, which stays as it was", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      const account = page.getByRole("button", { name: /Ada Lovelace/ });
      await account.click();
      await page.getByRole("menuitem", { name: "Add another account" }).click();
      await page.getByRole("form", { name: "Sign in" }).waitFor();
      await button(page, "Back").click();
      await waitForPath(page, "/");
      await sidebar(page).waitFor();
      await account.click();
      // Still the one account signed in before, and the active one.
      const accounts = page.getByRole("menu", { name: "Account menu" }).getByRole("menuitemradio");
      expect(await accounts.count()).toBe(1);
      expect(await accounts.getAttribute("aria-checked")).toBe("true");
      expect(await accounts.textContent()).toContain("Ada Lovelace");
    });
  });

  it("the sign-in page offers no way back while nobody is signed in", async () => {
    await web.withPage({}, async (page) => {
      await page.goto(web.origin + "/sign-in");
      await page.getByRole("form", { name: "Sign in" }).waitFor();
      expect(await button(page, "Back").count()).toBe(0);
    });
  });

  it("plan selection opened first goes Home", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/select-plan");
      await button(page, "Back").click();
      await waitForPath(page, "/");
      await sidebar(page).waitFor();
    });
  });
});
