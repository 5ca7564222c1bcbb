import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { usePlatformStandIn, useWebUi } from "../../e2e";
import { axeViolations, openSignedIn, waitForPath } from "../testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

const tab = (page: Page, name: string) => page.getByRole("tablist").getByRole("tab", { name, exact: true }).click();

describe("Projects pages in a browser", () => {
  it("three goals with one done read 33% complete, on the tab and in the overview", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/projects/proj_launch?tab=goals");
      await page.getByText("Press kit").waitFor();
      for (const title of ["Media list", "Launch event"]) {
        await page.getByRole("button", { name: "Add goal" }).click();
        const dialog = page.getByRole("dialog", { name: "Add goal" });
        await dialog.getByLabel("Goal").fill(` ${title} `);
        await dialog.getByRole("button", { name: "Add", exact: true }).click();
        await dialog.waitFor({ state: "detached" });
        await page.getByText(title).waitFor();
      }
      await page.getByText("0% complete").waitFor();
      // Press kit is in progress: one click makes it done.
      await page.getByRole("button", { name: "Toggle status" }).first().click();
      await page.getByText("33% complete").waitFor();
      await expect.poll(() => page.getByText("3 goals").count()).toBe(1);
      const patch = standIn.platform.log.entries.find((e) => e.method === "PATCH" && e.path === "/org/projects/proj_launch/goals/goal_press");
      expect(patch?.body).toEqual({ status: "done" });

      await tab(page, "Overview");
      await page.getByText("33%").waitFor();
    });
  });

  it("an archived and then deleted project leaves the list it was loaded in, without a reload", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/projects");
      const card = page.getByRole("button", { name: /^Spring launch/ });
      await card.waitFor();
      expect(await card.textContent()).toContain("active");

      await card.click();
      await waitForPath(page, "/projects/proj_launch");
      await tab(page, "Settings");
      await page.getByRole("button", { name: "Archive project" }).click();
      await page.getByRole("button", { name: "Reactivate" }).waitFor();
      await page.getByRole("navigation", { name: "Breadcrumb" }).getByRole("link", { name: "Projects" }).click();
      await waitForPath(page, "/projects");
      await page.waitForFunction(() =>
        [...document.querySelectorAll("[role=button]")].some((b) => b.textContent?.startsWith("Spring launch") && b.textContent.includes("archived")),
      );

      await card.click();
      await tab(page, "Settings");
      await page.getByRole("button", { name: "Delete project" }).click();
      const dialog = page.getByRole("dialog", { name: "Delete project" });
      await dialog.getByRole("button", { name: "Delete", exact: true }).click();
      await waitForPath(page, "/projects");
      await page.getByRole("button", { name: /^Desktop app/ }).waitFor();
      await page.waitForFunction(() => ![...document.querySelectorAll("[role=button]")].some((b) => b.textContent?.startsWith("Spring launch")));
    });
  });

  it("a delete answering 500 shows its message inside the open dialog", async () => {
    standIn.platform.faults.add({ fault: "status", status: 500, message: "Audit projects are kept for seven years", method: "DELETE", path: "/org/projects/proj_audit" });
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/projects/proj_audit?tab=settings");
      await page.getByRole("button", { name: "Delete project" }).click();
      const dialog = page.getByRole("dialog", { name: "Delete project" });
      expect(await dialog.textContent()).toContain("Are you sure you want to delete FY25 audit? This cannot be undone.");
      await dialog.getByRole("button", { name: "Delete", exact: true }).click();
      await dialog.getByText("Audit projects are kept for seven years").waitFor();
      await dialog.waitFor();
      expect(await page.evaluate(() => location.pathname)).toBe("/projects/proj_audit");
    });
  });

  it("the filter and the level keep each other and push history; the tab replaces it", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/projects?parent=proj_desktop&status=paused");
      await page.getByText("No sub-projects yet").waitFor();
      expect(await page.getByRole("group", { name: "Status" }).locator("[aria-pressed=true]").count()).toBe(0);
      const paused = standIn.platform.log.entries.find((e) => e.path === "/org/projects" && e.query.includes("status=paused"));
      expect(paused?.query).toBe("?parentProjectId=proj_desktop&status=paused");

      const start = await page.evaluate(() => history.length);
      await page.getByRole("button", { name: "Active", exact: true }).click();
      await waitForPath(page, "/projects?parent=proj_desktop&status=active");
      await page.getByRole("button", { name: /^Voice calls/ }).waitFor();
      await page.getByRole("navigation", { name: "Breadcrumb" }).getByRole("button", { name: "Projects" }).click();
      await waitForPath(page, "/projects?status=active");
      await page.getByRole("button", { name: "All", exact: true }).click();
      await waitForPath(page, "/projects");
      expect(await page.evaluate(() => history.length)).toBe(start + 3);

      await page.getByRole("button", { name: /^Desktop app/ }).click();
      await waitForPath(page, "/projects/proj_desktop");
      const detail = await page.evaluate(() => history.length);
      await tab(page, "Goals");
      await waitForPath(page, "/projects/proj_desktop?tab=goals");
      await tab(page, "Sub-projects");
      await page.getByText("1 members").waitFor();
      await tab(page, "Overview");
      await waitForPath(page, "/projects/proj_desktop");
      expect(await page.evaluate(() => history.length)).toBe(detail);
    });
  });

  it("a project page passes axe-core", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/projects/proj_desktop?tab=goals");
      await page.getByText("Public beta").waitFor();
      expect(await axeViolations(page)).toEqual([]);
      await tab(page, "Teams");
      await page.getByText("team_platform").waitFor();
      expect(await axeViolations(page)).toEqual([]);
    });
  });
});
