import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { axeFindings, DOUBLE_PRESS_GAPS_MS, pressTwice, usePlatformStandIn, useWebUi } from "../e2e";
import { appShown, signIn } from "./testing/e2eSession";

const web = useWebUi();
const standIn = usePlatformStandIn();

async function openBilling(page: Page) {
  await signIn(page, web.origin);
  await appShown(page);
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Billing" }).click();
  await page.getByRole("heading", { name: "Credit Balance" }).waitFor();
}
const requests = (method: string, path: string) => standIn.platform.log.entries.filter((e) => e.method === method && e.path.startsWith(path));
const topUpForm = (page: Page) => page.getByRole("form", { name: "Add Credits" });

describe("billing page in a browser", () => {
  it("shows the balance, plan, limits and ledger of the stand-in and passes axe", async () => {
    await web.withPage({}, async (page) => {
      await openBilling(page);
      await page.getByText("$42.16").first().waitFor();
      await page.getByText("Normal", { exact: true }).waitFor();
      await page.getByText("$50.00/day").waitFor();
      await page.getByRole("table", { name: "Transaction History" }).getByText("-$1.84").waitFor();
      // Two small managed agents (Atlas and Harbor) against one included.
      await page.getByRole("heading", { name: "Managed Agents" }).waitFor();
      await page.getByText("Small — 2 of 1 used").waitFor();
      await page.getByText("+1 extra × $29/mo = $29/mo").waitFor();
      await page.getByText("+1 extra × $119/mo = $119/mo").waitFor();
      expect(await axeFindings(page)).toEqual([]);
    });
  });

  it.each(DOUBLE_PRESS_GAPS_MS)("a top-up double-clicked %i ms apart sends exactly one request, in whole cents", async (gap) => {
    await web.withPage({}, async (page) => {
      await openBilling(page);
      await topUpForm(page).getByLabel("Custom amount").fill("12.345");
      const button = topUpForm(page).getByRole("button", { name: /Add Credits/ });
      expect(await button.textContent()).toBe("Add Credits ($12.35)");
      standIn.platform.log.clear();
      await pressTwice(button, gap);
      await expect.poll(() => requests("POST", "/billing/balance/top-up").length).toBe(1);
      await page.getByText("$54.51").first().waitFor();
      expect(requests("POST", "/billing/balance/top-up").map((e) => e.body)).toEqual([{ amountUsd: 12.35 }]);
    });
  });

  it("a top-up still running when the user leaves for Usage and comes back keeps the form processing; no second request goes out", async () => {
    await web.withPage({}, async (page) => {
      await openBilling(page);
      standIn.platform.log.clear();
      // Long enough to outlast the trip to Usage and back on a loaded machine; the answer is awaited below.
      standIn.platform.faults.add({ fault: "delay", ms: 8_000, method: "POST", path: "/billing/balance/top-up" });
      await topUpForm(page).getByRole("button", { name: "$50", exact: true }).click();
      await topUpForm(page).getByRole("button", { name: /Add Credits/ }).click();
      await page.getByText("Processing top-up...").waitFor();

      const nav = page.getByRole("navigation", { name: "Main" });
      await nav.getByRole("link", { name: "Usage" }).click();
      await page.getByRole("heading", { name: "Credit Balance" }).waitFor({ state: "detached" });
      await nav.getByRole("link", { name: "Billing" }).click();
      await page.getByText("Processing top-up...").waitFor();
      const preset = topUpForm(page).getByRole("button", { name: "$50", exact: true });
      expect(await preset.isDisabled()).toBe(true);
      await preset.click({ force: true });
      await topUpForm(page).getByRole("button", { name: /Add Credits/ }).click({ force: true });

      await page.getByText("Processing top-up...").waitFor({ state: "detached", timeout: 30_000 });
      await page.getByText("$92.16").first().waitFor();
      expect(await topUpForm(page).getByRole("button", { name: "$50", exact: true }).isEnabled()).toBe(true);
      expect(requests("POST", "/billing/balance/top-up").map((e) => e.body)).toEqual([{ amountUsd: 50 }]);
    });
  });

  it("a top-up made with Enter in the custom amount keeps the focus in that field throughout", async () => {
    await web.withPage({}, async (page) => {
      await openBilling(page);
      standIn.platform.faults.add({ fault: "delay", ms: 2_000, method: "POST", path: "/billing/balance/top-up" });
      const field = topUpForm(page).getByLabel("Custom amount");
      await field.fill("30");
      await field.press("Enter");
      const fieldFocused = () => field.evaluate((el) => el === document.activeElement);
      await page.getByText("Processing top-up...").waitFor();
      expect(await fieldFocused()).toBe(true);
      await page.getByText("$72.16").first().waitFor();
      await page.getByText("Processing top-up...").waitFor({ state: "detached" });
      expect(await field.inputValue()).toBe("");
      expect(await fieldFocused()).toBe(true);
      expect(requests("POST", "/billing/balance/top-up").map((e) => e.body)).toEqual([{ amountUsd: 30 }]);
    });
  });

  it("a failed top-up says so at the top and keeps the typed amount", async () => {
    await web.withPage({}, async (page) => {
      await openBilling(page);
      standIn.platform.faults.add({ method: "POST", path: "/billing/balance/top-up", status: 502, message: "Card declined" });
      await topUpForm(page).getByLabel("Custom amount").fill("30");
      await topUpForm(page).getByRole("button", { name: /Add Credits/ }).click();
      await page.getByText("Top-up failed: Card declined").waitFor();
      expect(await topUpForm(page).getByLabel("Custom amount").inputValue()).toBe("30");
      await page.getByText("$42.16").first().waitFor();
    });
  });

  it("auto-recharge settings that could not be read can never be overwritten", async () => {
    standIn.platform.faults.add({ method: "GET", path: "/billing/balance/auto-recharge", status: 500, message: "Settings store down", times: 2 });
    await web.withPage({}, async (page) => {
      await openBilling(page);
      await page.getByText("Couldn't load auto-recharge settings: Settings store down").waitFor();
      const save = page.getByRole("button", { name: "Save", exact: true });
      expect(await save.isDisabled()).toBe(true);
      await save.click({ force: true });
      expect(requests("PUT", "/billing/balance/auto-recharge")).toEqual([]);
    });
  });

  it("auto-recharge refuses a zero amount while enabled but sends a zero threshold", async () => {
    await web.withPage({}, async (page) => {
      await openBilling(page);
      await page.getByLabel("Top up by $").fill("0");
      await page.getByRole("button", { name: "Save", exact: true }).click();
      await page.getByText("Enter a top-up amount above $0").waitFor();
      expect(requests("PUT", "/billing/balance/auto-recharge")).toEqual([]);

      await page.getByLabel("Top up by $").fill("40");
      await page.getByLabel("Recharge when below $").fill("");
      await page.getByRole("button", { name: "Save", exact: true }).click();
      await expect.poll(() => requests("PUT", "/billing/balance/auto-recharge").map((e) => e.body)).toEqual([
        { enabled: true, thresholdUsd: 0, amountUsd: 40 },
      ]);
    });
  });

  it("failed balance, plan and ledger queries show errors, never zeros or an empty ledger", async () => {
    await web.withPage({}, async (page) => {
      // Faults match by path prefix, so the longer paths are queued before their parent.
      const fail = (path: string, times: number) => standIn.platform.faults.add({ method: "GET", path, status: 500, message: "Unavailable", times });
      fail("/billing/balance/auto-recharge", 2);
      fail("/billing/balance/transactions", 2);
      // Home asks for the balance too, so it fails from the start and for good.
      fail("/billing/balance", 100);
      await signIn(page, web.origin);
      await appShown(page);
      fail("/auth/subscription", 2);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Billing" }).click();
      await page.getByText("Couldn't load the balance").waitFor();
      await page.getByText("Couldn't load transactions: Unavailable").waitFor();
      await page.getByText("Couldn't load the plan: Unavailable").waitFor();
      expect(await page.getByText("No transactions found").count()).toBe(0);
      expect(await page.getByText("$0.00").count()).toBe(0);
    });
  });

  it("usage limits round-trip add, edit and delete", async () => {
    await web.withPage({}, async (page) => {
      await openBilling(page);
      await page.getByRole("button", { name: "Add Limit" }).click();
      const dialog = page.getByRole("dialog");
      await dialog.getByLabel("Weekly ($)").fill("75");
      await dialog.getByRole("button", { name: "Add service filters (optional)" }).click();
      await dialog.getByLabel("Provider").fill("anthropic");
      await dialog.getByRole("button", { name: "Create" }).click();
      await page.getByText("$75.00/wk").waitFor();
      expect(requests("POST", "/billing/usage-limits").map((e) => e.body)).toEqual([
        { scopeType: "tenant", provider: "anthropic", limitPerWeekUsd: 75 },
      ]);

      const row = page.getByRole("listitem").filter({ hasText: "$75.00/wk" });
      await row.getByRole("button", { name: "Edit" }).click();
      await dialog.getByLabel("Weekly ($)").fill("");
      await dialog.getByLabel("Daily ($)").fill("9.5");
      await dialog.getByRole("button", { name: "Update" }).click();
      await page.getByText("$9.50/day").waitFor();
      // The emptied weekly cap is not sent, so the platform keeps it.
      expect(requests("PUT", "/billing/usage-limits/").map((e) => e.body)).toEqual([{ limitPerDayUsd: 9.5, provider: "anthropic" }]);

      const edited = page.getByRole("listitem").filter({ hasText: "$9.50/day" });
      await edited.getByRole("button", { name: "Delete" }).click();
      await expect.poll(() => page.getByText("$9.50/day").count()).toBe(0);
      expect(requests("DELETE", "/billing/usage-limits/")).toHaveLength(1);
    });
  });

  it("Escape gives up on a limit the platform never answers: the request ends, and Add Limit creates anew", async () => {
    standIn.platform.faults.add({ fault: "hang", method: "POST", path: "/billing/usage-limits", exact: true });
    await web.withPage({}, async (page) => {
      await openBilling(page);
      const dialog = page.getByRole("dialog");
      await page.getByRole("button", { name: "Add Limit" }).click();
      await dialog.getByLabel("Weekly ($)").fill("75");
      await dialog.getByRole("button", { name: "Create" }).click();
      await expect.poll(() => requests("POST", "/billing/usage-limits").length).toBe(1);
      expect(await dialog.getByRole("button", { name: "Cancel" }).isEnabled()).toBe(true);
      // On a busy machine the browser may drop the busy button's focus to the
      // page body and hand the page the next key before it runs another task.
      await page.evaluate(() => {
        (document.activeElement as HTMLElement | null)?.blur();
        document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));
      });
      await dialog.waitFor({ state: "detached" });
      // The app ended the request it gave up on.
      await expect.poll(() => requests("POST", "/billing/usage-limits")[0].endTick).not.toBeNull();

      await page.getByRole("button", { name: "Add Limit" }).click();
      await dialog.getByLabel("Weekly ($)").fill("80");
      await dialog.getByRole("button", { name: "Create" }).click();
      await page.getByText("$80.00/wk").waitFor();
      expect(requests("POST", "/billing/usage-limits").map((e) => e.body)).toEqual([
        { scopeType: "tenant", limitPerWeekUsd: 75 },
        { scopeType: "tenant", limitPerWeekUsd: 80 },
      ]);
      expect(await page.getByText(/Failed to create usage limit/).count()).toBe(0);
    });
  });

  it("without a payment method both forms are disabled with their messages", async () => {
    standIn.platform.state.set("paymentMethods", []);
    await web.withPage({}, async (page) => {
      await openBilling(page);
      await page.getByText("No payment method on file").waitFor();
      await page.getByText("Add a payment card to top up your balance", { exact: true }).waitFor();
      await page.getByText("Add a payment card to enable auto-recharge").waitFor();
      expect(await topUpForm(page).getByRole("button", { name: /Add Credits/ }).isDisabled()).toBe(true);
    });
  });
});
