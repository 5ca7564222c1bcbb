// What a user types the moment a dialog opens lands in its first field, and so
// does what he types once the dialog has settled.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { animationsDone, openSignedIn, usePlatformStandIn, useWebUi } from "../e2e";

const web = useWebUi();
usePlatformStandIn();

const press = (page: Page, name: string) => page.getByRole("button", { name, exact: true }).click();

interface DialogCase {
  dialog: string;
  path: string;
  /** Presses what opens the dialog. */
  open: (page: Page) => Promise<void>;
  field: string;
  /** Dialogs that stay open under it. */
  under?: number;
  storage?: Record<string, string>;
}

const DIALOGS: DialogCase[] = [
  { dialog: "New team", path: "/teams", open: (page) => press(page, "New team"), field: "Team name" },
  { dialog: "New project", path: "/projects", open: (page) => press(page, "New project"), field: "Project name" },
  { dialog: "Add goal", path: "/projects/proj_launch?tab=goals", open: (page) => press(page, "Add goal"), field: "Goal" },
  { dialog: "Assign team", path: "/projects/proj_launch?tab=teams", open: (page) => press(page, "Assign team"), field: "Team ID" },
  { dialog: "Add member", path: "/teams/team_growth", open: (page) => press(page, "Add member"), field: "Member ID" },
  { dialog: "Add a connection", path: "/connections", open: (page) => press(page, "Add connection"), field: "Search providers" },
  {
    dialog: "Add a Custom Connection",
    path: "/connections",
    open: async (page) => {
      await press(page, "Add connection");
      await page.getByRole("dialog", { name: "Add a connection" }).getByRole("button", { name: /^Custom/ }).click();
    },
    field: "Repository URL",
  },
  {
    dialog: "New secret",
    path: "/agents/agt_atlas7k2m",
    storage: { "zelm-desktop:agent-info-panel": "true" },
    open: async (page) => {
      await press(page, "Manage Secrets");
      await page.getByRole("dialog", { name: "Secrets" }).getByRole("button", { name: "+ New secret" }).click();
    },
    field: "Name",
    under: 1,
  },
  { dialog: "New document", path: "/knowledge", open: (page) => press(page, "New"), field: "File name" },
  {
    dialog: "Install GitHub",
    path: "/agents/agt_atlas7k2m",
    storage: { "zelm-desktop:agent-info-panel": "true" },
    open: async (page) => {
      await press(page, "Manage Integrations");
      await page.getByRole("dialog", { name: "Integrations" }).getByRole("button", { name: "Install GitHub" }).click();
    },
    field: "Default repository",
    under: 1,
  },
];

describe("a dialog's first field", () => {
  it.each(DIALOGS)("$dialog: letters typed as it opens and after it settled land in $field", async ({ dialog, path, open, field, under = 0, storage }) => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, path, undefined, storage);
      await open(page);
      const shown = page.getByRole("dialog", { name: dialog });
      await shown.waitFor();
      await page.keyboard.type("ab");
      // Entered, and any dialog it replaced gone.
      await animationsDone(shown);
      await expect.poll(() => page.getByRole("dialog").count()).toBe(1 + under);
      await page.keyboard.type("c");
      expect(await shown.getByLabel(field, { exact: true }).inputValue()).toBe("abc");
    });
  });
});
