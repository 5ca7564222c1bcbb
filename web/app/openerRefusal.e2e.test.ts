// Every hand-over to the system browser that the host's opener refuses shows
// the refusal where the user pressed.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { openSignedIn, usePlatformStandIn, useWebUi } from "../e2e";

const web = useWebUi();
const standIn = usePlatformStandIn();

type AgentRecord = { agentId: string; status: string; statusReason?: string };
const declineCard = (agentId: string) => {
  const agent = (standIn.platform.state.get("agents") as AgentRecord[]).find((a) => a.agentId === agentId)!;
  Object.assign(agent, { status: "billing_suspended", statusReason: "Card_Declined" });
};

/** The host's answer to a URL outside the opener's scope. */
const refuseOpening = (page: Page) =>
  page.evaluate(() =>
    window.__ZELM_FAKE_HOST__!.handle("plugin:opener|open_url", (args) => {
      throw `Not allowed to open url ${String(args.url)}`;
    }),
  );

const named = (page: Page, role: "button" | "link", name: string | RegExp) => page.getByRole(role, { name, exact: typeof name === "string" });

interface HandOver {
  name: string;
  path: string;
  /** Puts the stand-in in the state the control needs, before the page opens. */
  prepare?: () => void;
  /** Presses what opens the browser, once the page is ready. */
  press: (page: Page) => Promise<void>;
  /** Where the failure must show; the page's main region unless said. */
  where?: (page: Page) => ReturnType<Page["locator"]>;
}

const HAND_OVERS: HandOver[] = [
  {
    name: "the agent header's Configure in dashboard",
    path: "/agents/agt_atlas7k2m",
    press: (page) => named(page, "button", "Configure in dashboard").click(),
  },
  {
    name: "the agent panel's Dashboard",
    path: "/agents/agt_atlas7k2m",
    press: (page) => page.getByRole("complementary", { name: "Agent info" }).getByRole("button", { name: "Dashboard", exact: true }).click(),
    where: (page) => page.getByRole("complementary", { name: "Agent info" }),
  },
  {
    name: "the suspension card's Update card",
    path: "/agents/agt_atlas7k2m",
    prepare: () => declineCard("agt_atlas7k2m"),
    press: (page) => named(page, "button", "Update card").click(),
  },
  {
    name: "an OAuth connect",
    path: "/connections",
    press: async (page) => {
      await named(page, "button", "Add connection").click();
      await page.getByRole("dialog").getByRole("button", { name: /^Notion/ }).click();
    },
    where: (page) => page.getByRole("dialog"),
  },
  {
    name: "a team file's download",
    path: "/teams/team_growth?tab=files",
    press: (page) => named(page, "button", "Download spring-launch.md").click(),
  },
  {
    name: "Billing's Manage plan",
    path: "/billing",
    press: (page) => named(page, "button", "Manage plan").click(),
  },
];

describe("a refused opening of the system browser", () => {
  it.each(HAND_OVERS)("shows its error at $name", async ({ path, prepare, press, where = (page) => page.getByRole("main") }) => {
    prepare?.();
    await web.withPage({ fakeHost: true }, async (page) => {
      await openSignedIn(page, web.origin, path, undefined, { "zelm-desktop:agent-info-panel": "true" });
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      await refuseOpening(page);
      await press(page);
      const alert = where(page).getByRole("alert").filter({ hasText: "Not allowed to open url" });
      await alert.waitFor();
      expect(await page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:opener|open_url").length)).toBe(1);
    });
  });
});
