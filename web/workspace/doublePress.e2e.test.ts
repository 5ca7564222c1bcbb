// The writing buttons of the memory, secret and file views, as the agent
// page's dialogs show them on their test page, double-clicked against the
// platform stand-in.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { usePlatformStandIn, useWebUi } from "../e2e";
import { atEachGap, requestsOfDoublePress, type WritingButton } from "../e2e/doublePress";

const web = useWebUi();
const standIn = usePlatformStandIn();

async function openDialog(page: Page, opener: string, name: string) {
  await page.goto(`${web.origin}/e2e/agent/index.html`);
  await page.getByRole("button", { name: opener, exact: true }).click();
  const dialog = page.getByRole("dialog", { name });
  await dialog.waitFor();
  return dialog;
}

const WRITING_BUTTONS: WritingButton[] = [
  [
    "Delete memory",
    "DELETE",
    "/memory/agents/agt_atlas7k2m/memories/",
    async (page) => {
      const dialog = await openDialog(page, "View Memory", "Memory");
      await dialog.getByLabel("Search memories").fill("Maya");
      return dialog.getByRole("button", { name: "Delete memory" }).first();
    },
  ],
  [
    "Save of a secret",
    "PATCH",
    "/secrets/agent/agt_atlas7k2m/sec_github0001",
    async (page) => {
      const list = await openDialog(page, "Manage Secrets", "Secrets");
      await list.getByRole("listitem").filter({ hasText: "github-prod" }).getByRole("button", { name: "Edit" }).click();
      const editor = page.getByRole("dialog", { name: "Edit github-prod" });
      await expect.poll(() => editor.getByLabel("Name").inputValue()).toBe("github-prod");
      await editor.getByLabel("Description").fill("Rotated monthly");
      return editor.getByRole("button", { name: "Save" });
    },
  ],
  [
    "Save of a file",
    "PUT",
    "/sync/agents/agt_atlas7k2m/files",
    async (page) => {
      const dialog = await openDialog(page, "Browse Files", "Files");
      await dialog.getByText("SOUL.md").click();
      await dialog.getByRole("button", { name: "Edit" }).click();
      await dialog.getByLabel("Contents of SOUL.md").fill("# Soul\n\nRewritten.\n");
      return dialog.getByRole("button", { name: "Save" });
    },
  ],
];

describe("a double press of a writing button", () => {
  it.each(atEachGap(WRITING_BUTTONS))(
    "%s pressed twice %i ms apart sends one request",
    async (_, gap, method, path, reach) => {
      await web.withPage({}, async (page) => {
        const target = await reach(page);
        expect(await requestsOfDoublePress(standIn.platform, target, gap, method, path)).toBe(1);
      });
    },
  );
});
