import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { advanceClockUntil, usePlatformStandIn, useWebUi } from "../../e2e";
import { currentPath, openSignedIn, waitForPath } from "../testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

describe("a create given up by closing its dialog", () => {
  it.each([
    ["team", { list: "/teams", seed: /^Engineering/, dialog: "New team", field: "Team name", route: "/org/teams" }],
    ["project", { list: "/projects", seed: /^Desktop app/, dialog: "New project", field: "Project name", route: "/org/projects" }],
  ])("a %s the platform makes after the close shows in its list without a reload", async (_, { list, seed, dialog: title, field, route }) => {
    const logged = (method: string) => standIn.platform.log.entries.filter((e) => e.method === method && e.path === route);
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: route, exact: true });
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openSignedIn(page, web.origin, list);
      await page.getByRole("button", { name: seed }).waitFor();

      await page.getByRole("button", { name: title }).click();
      const dialog = page.getByRole("dialog", { name: title });
      await dialog.getByLabel(field).fill("Design");
      await dialog.getByRole("button", { name: "Create" }).click();
      await expect.poll(() => logged("POST").length).toBe(1);
      const readsBefore = logged("GET").length;
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });
      // The list the close reads again has been answered before the platform makes the record.
      await expect.poll(() => logged("GET").slice(readsBefore).some((e) => e.endTick !== null)).toBe(true);

      expect(standIn.platform.release()).toBe(1);
      const made = page.getByRole("button", { name: /^Design/ });
      await advanceClockUntil(page, async () => (await made.count()) === 1);
      expect(logged("POST")).toHaveLength(1);
    });
  });
});

describe("a create the platform did not answer in time", () => {
  const timedOutText = (noun: string) => `The platform did not answer in time. It may still be making the ${noun}`;

  /** Opens `list`, presses Create on "Design" with the create held, and moves the clock past the REST limit. */
  async function createTimesOut(page: Page, { list, seed, title, field, noun }: Screen) {
    await page.clock.install();
    await openSignedIn(page, web.origin, list);
    await page.getByRole("button", { name: seed }).waitFor();
    await page.getByRole("button", { name: title }).click();
    const dialog = page.getByRole("dialog", { name: title });
    await dialog.getByLabel(field).fill("Design");
    await dialog.getByRole("button", { name: "Create" }).click();
    const notice = dialog.getByRole("alert").filter({ hasText: timedOutText(noun) });
    await advanceClockUntil(page, async () => (await notice.count()) === 1);
    return dialog;
  }

  interface Screen {
    list: string;
    seed: RegExp;
    title: string;
    field: string;
    noun: string;
    route: string;
    page: RegExp;
  }
  const team: Screen = { list: "/teams", seed: /^Engineering/, title: "New team", field: "Team name", noun: "team", route: "/org/teams", page: /^\/teams\/team_/ };
  // A filter the new project does not match: whether it was made is read from the whole level.
  const project: Screen = {
    list: "/projects?status=completed",
    seed: /^FY25 audit/,
    title: "New project",
    field: "Project name",
    noun: "project",
    route: "/org/projects",
    page: /^\/projects\/proj_/,
  };

  it.each([
    ["team", team],
    ["project", project],
  ])("is not offered again while it may land, and the %s it made opens once listed", async (_, screen) => {
    const creates = () => standIn.platform.log.entries.filter((e) => e.method === "POST" && e.path === screen.route);
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: screen.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, screen);
      const create = dialog.getByRole("button", { name: "Create" });
      expect(await create.isDisabled()).toBe(true);
      expect(await dialog.getByLabel(screen.field).inputValue()).toBe("Design");

      expect(standIn.platform.release()).toBe(1);
      await advanceClockUntil(page, async () => screen.page.test(await currentPath(page)));
      await page.getByRole("heading", { level: 1, name: "Design" }).waitFor();
      expect(creates()).toHaveLength(1);
    });
  });

  it("is offered again once the re-reads end without it, saying it was not made", async () => {
    const creates = () => standIn.platform.log.entries.filter((e) => e.method === "POST" && e.path === "/org/teams");
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: "/org/teams", exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, team);
      const notMade = dialog.getByText("The platform did not answer in time, and the team was not made. You can create it again.");
      await advanceClockUntil(page, async () => (await notMade.count()) === 1, 5_000);
      await dialog.getByRole("button", { name: "Create" }).click();
      await waitForPath(page, team.page);
      await page.getByRole("heading", { level: 1, name: "Design" }).waitFor();
      expect(creates()).toHaveLength(2);
    });
  });
});
