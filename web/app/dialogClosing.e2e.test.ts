// A dialog that closes gives the focus back to what opened it, so Tab and
// Escape carry on from there: inside the dialog under it while that is open.
import { describe, expect, it } from "vitest";
import type { Locator, Page } from "playwright-core";
import { openSignedIn, usePlatformStandIn, useWebUi } from "../e2e";
import { card, cardsEntered } from "../agents/connections/standInSteps";
import { AGENT_INFO_PANEL, inDialog, onPage, type Opener } from "./testing/dialogOpeners";

const web = useWebUi();
usePlatformStandIn();

/** A button of the card "Weather (prod)", once the cards have come in. */
const onWeatherCard =
  (name: string): Opener =>
  async (page) => {
    await cardsEntered(page);
    return card(page, "Weather (prod)").getByRole("button", { name });
  };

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
  { dialog: "Move connection", path: "/connections", opener: onWeatherCard("Move") },
  { dialog: "Edit connection", path: "/connections", opener: onWeatherCard("Edit") },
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

describe("Add a connection, once it has stepped aside for Custom connection", () => {
  const addDialog = (page: Page) => page.getByRole("dialog", { name: "Add a connection" });
  const customDialog = (page: Page) => page.getByRole("dialog", { name: "Add a Custom Connection" });
  const pageOverflow = (page: Page) => page.evaluate(() => document.body.style.overflow);

  async function openCustom(page: Page) {
    await openSignedIn(page, web.origin, "/connections");
    const button = page.getByRole("button", { name: "Add connection", exact: true });
    const overflow = await pageOverflow(page);
    await button.click();
    await addDialog(page).getByRole("button", { name: /^Custom/ }).click();
    await expect.poll(() => holdsFocus(customDialog(page))).toBe(true);
    return { button, overflow };
  }

  it.each(Object.keys(CLOSERS) as (keyof typeof CLOSERS)[])(
    "comes back when Custom connection is closed with %s, and closing gives the focus back to Add connection",
    async (closer) => {
      await web.withPage({}, async (page) => {
        const { button } = await openCustom(page);
        await CLOSERS[closer](page, customDialog(page));
        await customDialog(page).waitFor({ state: "detached" });
        await expect.poll(() => holdsFocus(addDialog(page))).toBe(true);
        await page.keyboard.press("Escape");
        await addDialog(page).waitFor({ state: "detached" });
        await expect.poll(() => hasFocus(button)).toBe(true);
      });
    },
  );

  it("leaves the page scrolling and the focus on Add connection once the custom connection is created", async () => {
    await web.withPage({}, async (page) => {
      const { button, overflow } = await openCustom(page);
      const custom = customDialog(page);
      await custom.getByLabel("Repository URL").fill("https://github.com/zelm-examples/weather-connect");
      await custom.getByLabel("Manifest path").fill("connect/weather/zelm-integration.yaml");
      await custom.getByRole("button", { name: "Preview manifest" }).click();
      await custom.getByRole("textbox", { name: "API key *", exact: true }).fill("k1");
      await custom.getByRole("button", { name: "Create Connection" }).click();
      await page.getByRole("dialog").waitFor({ state: "detached" });
      await expect.poll(() => pageOverflow(page)).toBe(overflow);
      await expect.poll(() => hasFocus(button)).toBe(true);
    });
  });
});
