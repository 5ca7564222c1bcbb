import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { openSignedIn, usePlatformStandIn, useWebUi } from "../e2e";

const web = useWebUi();
const standIn = usePlatformStandIn();

interface Case {
  screen: string;
  page: string;
  /** The read that fails; a path matches by prefix unless `exact`. */
  path: string;
  exact?: boolean;
  /** Sets the stand-in's records up before the page opens. */
  seed?: () => void;
  /** Brings the failed read's region into view once the page is up. */
  open?: (page: Page) => Promise<void>;
  /** Text of the error the failed read shows. */
  error: string | RegExp;
  /** What the read shows once it answers. */
  data: (page: Page) => ReturnType<Page["getByText"]>;
}

const section = (name: string) => async (page: Page) => {
  await page.getByRole("radio", { name, exact: true }).click();
};

const cases: Case[] = [
  { screen: "Teams", page: "/teams", path: "/org/teams", exact: true, error: "Something went wrong", data: (p) => p.getByRole("button", { name: /^Engineering/ }) },
  {
    screen: "a team page",
    page: "/teams/team_eng",
    path: "/org/teams/team_eng",
    exact: true,
    error: "Something went wrong",
    data: (p) => p.getByRole("heading", { level: 1, name: "Engineering" }),
  },
  {
    screen: "a team's members",
    page: "/teams/team_eng",
    path: "/org/teams/team_eng/members",
    error: "Something went wrong",
    data: (p) => p.getByRole("table", { name: "Members" }),
  },
  { screen: "Projects", page: "/projects", path: "/org/projects", exact: true, error: "Something went wrong", data: (p) => p.getByRole("button", { name: /^Desktop app/ }) },
  { screen: "Knowledge documents", page: "/knowledge", path: "/org/files", exact: true, error: "Store restarting", data: (p) => p.getByText("onboarding.md") },
  {
    screen: "Knowledge profile",
    page: "/knowledge",
    path: "/org/profile",
    open: section("Profile"),
    error: "Store restarting",
    data: (p) => p.getByText("Agents for small teams"),
  },
  { screen: "Knowledge facts", page: "/knowledge", path: "/org/facts", open: section("Facts"), error: "Store restarting", data: (p) => p.getByText("The fiscal year ends on 30 June.") },
  { screen: "Connections", page: "/connections", path: "/connect/connections", error: "Failed to load connections", data: (p) => p.getByText("zelmlabs") },
  { screen: "Billing, the balance", page: "/billing", path: "/billing/balance", exact: true, error: "Couldn't load the balance", data: (p) => p.getByText("Lifetime Credited: $75.00") },
  {
    screen: "Billing, the payment methods",
    page: "/billing",
    path: "/billing/payment-methods",
    // Without a card on file the page says so, once it knows.
    seed: () => standIn.platform.state.set("paymentMethods", []),
    error: "Couldn't load payment methods",
    data: (p) => p.getByText("No payment method on file"),
  },
  {
    screen: "Billing, auto-recharge",
    page: "/billing",
    path: "/billing/balance/auto-recharge",
    error: "Couldn't load auto-recharge settings",
    data: (p) => p.getByLabel("Top up by $"),
  },
  { screen: "Billing, the usage limits", page: "/billing", path: "/billing/usage-limits", error: "Couldn't load usage limits", data: (p) => p.getByRole("list", { name: "Usage limits" }) },
  {
    screen: "Billing, the transactions",
    page: "/billing",
    path: "/billing/balance/transactions",
    error: "Couldn't load transactions",
    data: (p) => p.getByRole("table", { name: "Transaction History" }),
  },
  { screen: "Usage", page: "/usage", path: "/insights/usage", error: "Couldn't load usage", data: (p) => p.getByText("Total spend · 30 days") },
  { screen: "an agent page", page: "/agents/agt_atlas7k2m", path: "/agents/agt_atlas7k2m", exact: true, error: "Couldn't load the agent", data: (p) => p.getByRole("heading", { level: 1, name: "Atlas" }) },
];

describe("a failed read", () => {
  it.each(cases)("on $screen shows its error with Retry, which shows the data once the platform answers again", async ({ page: path, path: failing, exact, seed, open, error, data }) => {
    seed?.();
    standIn.platform.faults.add({ fault: "status", status: 503, message: "Store restarting", method: "GET", path: failing, exact, times: 1_000 });
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, path);
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      await open?.(page);
      const failure = page.getByRole("alert").filter({ hasText: error }).filter({ hasText: "Store restarting" });
      await failure.waitFor();
      expect(await data(page).count()).toBe(0);

      standIn.platform.faults.clear();
      await failure.getByRole("button", { name: "Retry" }).click();
      await data(page).first().waitFor();
      await failure.waitFor({ state: "detached" });
    });
  });
});
