import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { usePlatformStandIn, useWebUi } from "../e2e";
import { appShown, signIn } from "./testing/e2eSession";

const web = useWebUi();
const standIn = usePlatformStandIn();

const SENT = 10_000;

/** Answers the ledger request with 10,000 records, whatever limit it asked for; record i is -$(i+1)/100. */
async function sendTenThousand(page: Page) {
  await page.route("**/billing/balance/transactions*", async (route) => {
    if (route.request().method() !== "GET") return route.continue();
    const response = await route.fetch();
    const transactions = Array.from({ length: SENT }, (_, i) => ({
      transactionId: `txn_bulk${i}`,
      type: "usage",
      status: "completed",
      amountUsd: -(i + 1) / 100,
      balanceAfterUsd: 100,
      agentId: null,
      createdAt: new Date(Date.UTC(2026, 0, 1, 0, i)).toISOString(),
    }));
    await route.fulfill({ response, json: { data: { transactions } } });
  });
}

const ledger = (page: Page) => page.getByRole("table", { name: "Transaction History" });
const renderedRows = (page: Page) => ledger(page).locator("tbody tr[aria-rowindex]").count();

describe("transaction history with more records than asked for", () => {
  it("holds only the asked-for rows, keeps few of them in the page, and scrolls to the last", async () => {
    await web.withPage({ viewport: { width: 1280, height: 800 } }, async (page) => {
      await sendTenThousand(page);
      await signIn(page, web.origin);
      await appShown(page);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Billing" }).click();
      await ledger(page).getByText("-$0.01", { exact: true }).waitFor();

      const asked = standIn.platform.log.entries.find((e) => e.method === "GET" && e.path === "/billing/balance/transactions");
      const limit = Number(new URLSearchParams(asked?.query ?? "").get("limit"));
      expect(limit).toBe(200);
      expect(await ledger(page).getAttribute("aria-rowcount")).toBe(String(limit + 1));
      expect(await renderedRows(page)).toBeLessThan(80);

      await expect
        .poll(async () => {
          await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
          return ledger(page).getByText("-$2.00", { exact: true }).count();
        })
        .toBe(1);
      expect(await ledger(page).locator(`tr[aria-rowindex="${limit + 1}"]`).count()).toBe(1);
      expect(await ledger(page).getByText("-$2.01", { exact: true }).count()).toBe(0);
      expect(await renderedRows(page)).toBeLessThan(80);
    });
  });
});
