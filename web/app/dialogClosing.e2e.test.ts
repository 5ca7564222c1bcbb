// A dialog that closes gives the focus back to what opened it, so Tab and
// Escape carry on from there: inside the dialog under it while that is open.
import { describe, expect, it } from "vitest";
import type { Locator, Page } from "playwright-core";
import { openSignedIn, usePlatformStandIn, useWebUi } from "../e2e";
import { AGENT_INFO_PANEL, inDialog, onPage, type Opener } from "./testing/dialogOpeners";

const web = useWebUi();
usePlatformStandIn();

const weatherCard = (page: Page) => page.getByRole("article", { name: "Weather (prod)" });

interface ClosingCase {
  dialog: string;
  path: string;
  storage?: Record<string, string>;
  /** The button that opens the dialog, after any steps that lead to it. */
  opener: Opener;
  /** The dialog left open under it, which Escape closes next. */
  under?: string;
}

const DIALOGS: ClosingCase[] = [
  {
    dialog: "New secret",
    path: "/agents/agt_atlas7k2m",
    storage: AGENT_INFO_PANEL,
    opener: inDialog("Manage Secrets", "Secrets", "+ New secret"),
    under: "Secrets",
  },
  { dialog: "Move connection", path: "/connections", opener: async (page) => weatherCard(page).getByRole("button", { name: "Move" }) },
  { dialog: "Edit connection", path: "/connections", opener: async (page) => weatherCard(page).getByRole("button", { name: "Edit" }) },
  {
    dialog: "Install GitHub",
    path: "/agents/agt_atlas7k2m",
    storage: AGENT_INFO_PANEL,
    opener: inDialog("Manage Integrations", "Integrations", "Install GitHub"),
    under: "Integrations",
  },
  { dialog: "New document", path: "/knowledge", opener: onPage("New") },
];

const CLOSERS = {
  Escape: (page: Page) => page.keyboard.press("Escape"),
  Cancel: (_page: Page, shown: Locator) => shown.getByRole("button", { name: "Cancel" }).click(),
};

const CASES = DIALOGS.flatMap((c) => (Object.keys(CLOSERS) as (keyof typeof CLOSERS)[]).map((closer) => ({ ...c, closer })));

const hasFocus = (target: Locator) => target.evaluate((el) => el === document.activeElement);
const holdsFocus = (target: Locator) => target.evaluate((el) => el.contains(document.activeElement));

describe("a dialog that closes", () => {
  it.each(CASES)("$dialog, closed with $closer, gives the focus back to its opener", async ({ dialog, path, storage, opener, under, closer }) => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, path, undefined, storage);
      const button = await opener(page);
      await button.click();
      const shown = page.getByRole("dialog", { name: dialog });
      await expect.poll(() => holdsFocus(shown)).toBe(true);

      await CLOSERS[closer](page, shown);
      await shown.waitFor({ state: "detached" });
      await expect.poll(() => hasFocus(button)).toBe(true);
      if (!under) return;
      const below = page.getByRole("dialog", { name: under });
      await page.keyboard.press("Tab");
      expect(await holdsFocus(below)).toBe(true);
      await page.keyboard.press("Escape");
      await below.waitFor({ state: "detached" });
    });
  });
});
