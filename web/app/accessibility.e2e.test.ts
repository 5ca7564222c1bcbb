import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";
import { axeFindings, signIn as signInToTestBuild, useWebUi } from "../e2e";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";

const web = useWebUi();
let platform: FakePlatform;
beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort") });
});
afterAll(() => platform?.close());
beforeEach(() => platform.state.reset());

const signIn = (page: Page) => signInToTestBuild(page, web.origin);

const focusedName = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    return `${el?.getAttribute("role") ?? el?.tagName.toLowerCase()}: ${(el?.getAttribute("aria-label") ?? el?.textContent ?? "").trim()}`;
  });

describe("pages a screen reader can follow", () => {
  it.each(["light", "dark"] as const)("sign-in, Home, both menus and a chat page have no serious findings (%s)", async (colorScheme) => {
    await web.withPage({ colorScheme }, async (page) => {
      const findings: Record<string, unknown> = {};
      const check = async (name: string) => {
        await page.getByRole("main").first().waitFor();
        expect(await page.getByRole("heading", { level: 1 }).count(), `${name} has a top-level heading`).toBeGreaterThan(0);
        findings[name] = await axeFindings(page);
      };

      await page.goto(web.origin + "/sign-in");
      await page.getByRole("form", { name: "Sign in" }).waitFor();
      await check("sign-in");

      await signIn(page);
      await check("home");

      await page.getByRole("button", { name: /Ada Lovelace/ }).click();
      await page.getByRole("menu", { name: "Account menu" }).waitFor();
      await check("account menu");
      await page.keyboard.press("Escape");

      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menu", { name: "Organisations" }).waitFor();
      await check("organisation switcher");
      await page.keyboard.press("Escape");

      await page.goto(web.origin + "/chat/agt_atlas7k2m");
      await page.getByRole("textbox").first().waitFor();
      await check("chat");

      expect(findings).toEqual({ "sign-in": [], home: [], "account menu": [], "organisation switcher": [], chat: [] });
    });
  });

  it("the account menu and the organisation switcher work from the keyboard", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page);
      const account = page.getByRole("button", { name: /Ada Lovelace/ });
      await account.focus();
      await page.keyboard.press("Enter");
      await page.getByRole("menu", { name: "Account menu" }).waitFor();
      expect(await focusedName(page)).toMatch(/^menuitem/);
      await page.keyboard.press("End");
      expect(await focusedName(page)).toBe("menuitem: Sign out");
      await page.keyboard.press("ArrowUp");
      expect(await focusedName(page)).toMatch(/^menuitem: (Light|Dark) mode$/);
      await page.keyboard.press("Escape");
      expect(await page.getByRole("menu").count()).toBe(0);
      expect(await focusedName(page)).toMatch(/Ada Lovelace/);

      const switcher = page.getByRole("button", { name: /Switch organisation/ });
      await switcher.focus();
      await page.keyboard.press("Enter");
      expect(await focusedName(page)).toBe("menuitemradio: Personal");
      await page.keyboard.press("ArrowDown");
      expect(await focusedName(page)).toMatch(/^menuitemradio: AAcme/);
      await page.keyboard.press("Enter");
      await page.getByRole("button", { name: "Switch organisation, current: Acme" }).waitFor();
    });
  });
});
