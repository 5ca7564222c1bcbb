// The Billing page's usage-limit and auto-recharge buttons double-clicked in
// Chromium against the platform stand-in.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { usePlatformStandIn, useWebUi } from "../e2e";
import { atEachGap, requestsOfDoublePress, type WritingButton } from "../e2e/doublePress";
import { appShown, signIn } from "./testing/e2eSession";

const web = useWebUi();
const standIn = usePlatformStandIn();

const limitDialog = (page: Page) => page.getByRole("dialog");
const dailyLimit = (page: Page) => page.getByRole("listitem").filter({ hasText: "$50.00/day" });

const WRITING_BUTTONS: WritingButton[] = [
  [
    "Create of a usage limit",
    "POST",
    "/billing/usage-limits",
    async (page) => {
      await page.getByRole("button", { name: "Add Limit" }).click();
      await limitDialog(page).getByLabel("Weekly ($)").fill("75");
      return limitDialog(page).getByRole("button", { name: "Create" });
    },
  ],
  [
    "Update of a usage limit",
    "PUT",
    "/billing/usage-limits/",
    async (page) => {
      await dailyLimit(page).getByRole("button", { name: "Edit" }).click();
      await limitDialog(page).getByLabel("Daily ($)").fill("60");
      return limitDialog(page).getByRole("button", { name: "Update" });
    },
  ],
  ["Delete of a usage limit", "DELETE", "/billing/usage-limits/", async (page) => dailyLimit(page).getByRole("button", { name: "Delete" })],
  [
    "Save of auto-recharge",
    "PUT",
    "/billing/balance/auto-recharge",
    async (page) => {
      await page.getByLabel("Top up by $").fill("40");
      return page.getByRole("button", { name: "Save", exact: true });
    },
  ],
];

describe("a double press of a billing writing button", () => {
  it.each(atEachGap(WRITING_BUTTONS))(
    "%s pressed twice %i ms apart sends one request",
    async (_, gap, method, path, reach) => {
      await web.withPage({}, async (page) => {
        await signIn(page, web.origin);
        await appShown(page);
        await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Billing" }).click();
        await dailyLimit(page).waitFor();
        const target = await reach(page);
        expect(await requestsOfDoublePress(standIn.platform, target, gap, method, path)).toBe(1);
      });
    },
  );
});
