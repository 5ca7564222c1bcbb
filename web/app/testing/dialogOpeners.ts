// The buttons that open the dialogs the dialog browser tests go through, with
// the steps that lead to each.
import type { Locator, Page } from "playwright-core";
import { entered } from "../../e2e";

export type Opener = (page: Page) => Promise<Locator>;

export const AGENT_INFO_PANEL = { "zelm-desktop:agent-info-panel": "true" };

const pageButton = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

/** A button on the page. */
export const onPage =
  (name: string): Opener =>
  async (page) =>
    pageButton(page, name);

/** A button inside the dialog that `row` opens, once the dialog's lists have come in. */
export const inDialog =
  (row: string, dialog: string, name: string | RegExp): Opener =>
  async (page) => {
    await pageButton(page, row).click();
    const shown = page.getByRole("dialog", { name: dialog });
    const button = shown.getByRole("button", { name });
    await entered(button, shown);
    return button;
  };
