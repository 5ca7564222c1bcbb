// What a user types the moment he has pressed what opens a dialog lands in its
// first field, even when the page draws its next frame long after, and so does
// what he types once the dialog has settled.
import { describe, expect, it } from "vitest";
import { allowHeldFrames, animationsDone, holdFrames, openSignedIn, releaseFrames, usePlatformStandIn, useWebUi } from "../e2e";
import { AGENT_INFO_PANEL, inDialog, onPage, type Opener } from "./testing/dialogOpeners";

const web = useWebUi();
usePlatformStandIn();

interface DialogCase {
  dialog: string;
  path: string;
  /** The button that opens the dialog, after any steps that lead to it. */
  opener: Opener;
  field: string;
  /** Dialogs that stay open under it. */
  under?: number;
  storage?: Record<string, string>;
}

const DIALOGS: DialogCase[] = [
  { dialog: "New team", path: "/teams", opener: onPage("New team"), field: "Team name" },
  { dialog: "New project", path: "/projects", opener: onPage("New project"), field: "Project name" },
  { dialog: "Add goal", path: "/projects/proj_launch?tab=goals", opener: onPage("Add goal"), field: "Goal" },
  { dialog: "Assign team", path: "/projects/proj_launch?tab=teams", opener: onPage("Assign team"), field: "Team ID" },
  { dialog: "Add member", path: "/teams/team_growth", opener: onPage("Add member"), field: "Member ID" },
  { dialog: "Add a connection", path: "/connections", opener: onPage("Add connection"), field: "Search providers" },
  {
    dialog: "Add a Custom Connection",
    path: "/connections",
    opener: inDialog("Add connection", "Add a connection", /^Custom/),
    field: "Repository URL",
  },
  {
    dialog: "New secret",
    path: "/agents/agt_atlas7k2m",
    storage: AGENT_INFO_PANEL,
    opener: inDialog("Manage Secrets", "Secrets", "+ New secret"),
    field: "Name",
    under: 1,
  },
  { dialog: "New document", path: "/knowledge", opener: onPage("New"), field: "File name" },
  {
    dialog: "Install GitHub",
    path: "/agents/agt_atlas7k2m",
    storage: AGENT_INFO_PANEL,
    opener: inDialog("Manage Integrations", "Integrations", "Install GitHub"),
    field: "Default repository",
    under: 1,
  },
];

describe("a dialog's first field", () => {
  it.each(DIALOGS)("$dialog: letters typed as it opens and after it settled land in $field", async ({ dialog, path, opener, field, under = 0, storage }) => {
    await web.withPage({}, async (page) => {
      await allowHeldFrames(page);
      await openSignedIn(page, web.origin, path, undefined, storage);
      const open = await opener(page);
      await open.waitFor();
      // Pressed and typed into while the page draws no frame, as on a busy machine.
      await holdFrames(page);
      await open.click();
      await page.keyboard.type("ab");
      await releaseFrames(page);
      const shown = page.getByRole("dialog", { name: dialog });
      // Entered, and any dialog it replaced gone.
      await animationsDone(shown);
      await expect.poll(() => page.getByRole("dialog").count()).toBe(1 + under);
      await page.keyboard.type("c");
      expect(await shown.getByLabel(field, { exact: true }).inputValue()).toBe("abc");
    });
  });
});

describe("a dialog without a text field", () => {
  /** Revision History holds buttons only: the dialog itself takes the focus. */
  const revisionHistory: Opener = async (page) => {
    await page.getByRole("list", { name: "Files" }).getByRole("button", { name: "expenses.md", exact: true }).click();
    return page.getByTestId("knowledge-doc").getByRole("button", { name: "History" });
  };

  it("closes on Escape pressed as it opens, before the page draws its next frame, and gives the focus back", async () => {
    await web.withPage({}, async (page) => {
      await allowHeldFrames(page);
      await openSignedIn(page, web.origin, "/knowledge");
      const open = await revisionHistory(page);
      await open.waitFor();
      await holdFrames(page);
      await open.click();
      await page.getByRole("dialog", { name: "Revision History" }).waitFor();
      await page.keyboard.press("Escape");
      await releaseFrames(page);
      await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
      expect(await open.evaluate((button) => document.activeElement === button)).toBe(true);
    });
  });
});
