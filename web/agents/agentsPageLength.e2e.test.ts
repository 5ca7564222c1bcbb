import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { usePlatformStandIn, useWebUi } from "../e2e";
import { openSignedIn } from "../workspace/testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

const AGENTS = 2_000;
const idOf = (i: number) => `agt_bulk${String(i).padStart(4, "0")}`;

/** The stand-in's first agent, copied under 2,000 ids and names. */
function seedManyAgents() {
  const [model] = standIn.platform.state.get<Record<string, unknown>[]>("agents");
  standIn.platform.state.set(
    "agents",
    Array.from({ length: AGENTS }, (_, i) => ({ ...model, agentId: idOf(i), name: `Bulk ${String(i).padStart(4, "0")}`, status: "stopped" })),
  );
  standIn.platform.state.set("agentsOnline", []);
}

const cards = (page: Page) => page.getByTestId("agent-card");
const scrollMain = (page: Page, to: "middle" | "end") =>
  page.locator("main").evaluate((main, to) => main.scrollTo(0, to === "end" ? main.scrollHeight : main.scrollHeight / 2), to);
/** Cards whose box overlaps the scrolled view of the page. */
const cardsInView = (page: Page) =>
  page.locator("main").evaluate((main) => {
    const view = main.getBoundingClientRect();
    return Array.from(main.querySelectorAll("[data-testid=agent-card]")).filter((card) => {
      const box = card.getBoundingClientRect();
      return box.bottom > view.top && box.top < view.bottom;
    }).length;
  });

describe("agents page with thousands of agents", () => {
  it("keeps only cards near the view in the page, with none missing where the user scrolls", async () => {
    seedManyAgents();
    await web.withPage({ viewport: { width: 1280, height: 800 } }, async (page) => {
      await openSignedIn(page, web.origin, "/agents");
      await cards(page).first().waitFor();
      await page.getByText(String(AGENTS), { exact: true }).first().waitFor();
      expect(await cards(page).count()).toBeLessThan(60);
      expect(await page.locator(`li[aria-setsize="${AGENTS}"]`).first().getAttribute("aria-posinset")).toBe("1");

      await scrollMain(page, "middle");
      await expect.poll(() => cardsInView(page)).toBeGreaterThan(2);
      expect(await cards(page).count()).toBeLessThan(60);

      await expect
        .poll(async () => {
          await scrollMain(page, "end");
          return page.locator(`[data-agent-id="${idOf(AGENTS - 1)}"]`).count();
        })
        .toBe(1);
      expect(await cardsInView(page)).toBeGreaterThan(0);
    });
  });

  it("search finds a card far down the list, and clearing it brings the list back", async () => {
    seedManyAgents();
    await web.withPage({ viewport: { width: 1280, height: 800 } }, async (page) => {
      await openSignedIn(page, web.origin, "/agents");
      await cards(page).first().waitFor();
      await page.getByLabel("Search agents").fill("Bulk 1987");
      await expect.poll(() => cards(page).evaluateAll((all) => all.map((c) => c.getAttribute("data-agent-id")))).toEqual([idOf(1987)]);
      await page.getByLabel("Search agents").fill("");
      await page.locator(`[data-agent-id="${idOf(0)}"]`).waitFor();
      expect(await cards(page).count()).toBeLessThan(60);
    });
  });
});
