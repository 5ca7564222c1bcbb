import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { advanceClockUntil, usePlatformStandIn, useWebUi } from "../../e2e";
import { currentPath, openSignedIn } from "../testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

interface Screen {
  list: string;
  /** A record the list shows once it has loaded. */
  seed: RegExp;
  title: string;
  field: string;
  noun: string;
  route: string;
  /** The address of a new record's page. */
  page: RegExp;
}
const team: Screen = { list: "/teams", seed: /^Engineering/, title: "New team", field: "Team name", noun: "team", route: "/org/teams", page: /^\/teams\/team_/ };
const project: Screen = {
  list: "/projects",
  seed: /^Desktop app/,
  title: "New project",
  field: "Project name",
  noun: "project",
  route: "/org/projects",
  page: /^\/projects\/proj_/,
};

const logged = (method: string, route: string) => standIn.platform.log.entries.filter((e) => e.method === method && e.path === route);

/** Opens the screen's list on the page's own clock and presses Create on a new record named "Design". */
async function pressCreate(page: Page, { list, seed, title, field }: Screen) {
  await page.clock.install();
  await openSignedIn(page, web.origin, list);
  await page.getByRole("button", { name: seed }).waitFor();
  await page.getByRole("button", { name: title }).click();
  const dialog = page.getByRole("dialog", { name: title });
  await dialog.getByLabel(field).fill("Design");
  await dialog.getByRole("button", { name: "Create" }).click();
  return dialog;
}

describe("a create given up by closing its dialog", () => {
  it.each([
    ["team", team],
    ["project", project],
  ])("a %s the platform makes after the close shows in its list without a reload", async (_, screen) => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: screen.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await pressCreate(page, screen);
      await expect.poll(() => logged("POST", screen.route).length).toBe(1);
      const readsBefore = logged("GET", screen.route).length;
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });
      // The list the close reads again has been answered before the platform makes the record.
      await expect.poll(() => logged("GET", screen.route).slice(readsBefore).some((e) => e.endTick !== null)).toBe(true);

      expect(standIn.platform.release()).toBe(1);
      const made = page.getByRole("button", { name: /^Design/ });
      await advanceClockUntil(page, async () => (await made.count()) === 1);
      expect(logged("POST", screen.route)).toHaveLength(1);
    });
  });
});

describe("a create the platform did not answer in time", () => {
  /** Presses Create with the create held, and moves the clock past the REST limit until the dialog says so. */
  async function createTimesOut(page: Page, screen: Screen) {
    const dialog = await pressCreate(page, screen);
    const notice = dialog.getByRole("alert").filter({ hasText: `The platform did not answer in time. It may still be making the ${screen.noun}` });
    await advanceClockUntil(page, async () => (await notice.count()) === 1);
    return dialog;
  }

  it.each([
    ["team", team],
    // A filter the new project does not match: whether it was made is read from the whole level.
    ["project", { ...project, list: "/projects?status=completed", seed: /^FY25 audit/ }],
  ])("is not offered again while it may land, and the %s it made opens once listed", async (_, screen) => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: screen.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, screen);
      expect(await dialog.getByRole("button", { name: "Create" }).isDisabled()).toBe(true);
      expect(await dialog.getByLabel(screen.field).inputValue()).toBe("Design");

      expect(standIn.platform.release()).toBe(1);
      await advanceClockUntil(page, async () => screen.page.test(await currentPath(page)));
      await page.getByRole("heading", { level: 1, name: "Design" }).waitFor();
      expect(logged("POST", screen.route)).toHaveLength(1);
    });
  });

  it("is offered again once the re-reads end without it, saying it was not made", async () => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: team.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, team);
      const notMade = dialog.getByText("The platform did not answer in time, and the team was not made. You can create it again.");
      await advanceClockUntil(page, async () => (await notMade.count()) === 1, 5_000);
      await dialog.getByRole("button", { name: "Create" }).click();
      await advanceClockUntil(page, async () => team.page.test(await currentPath(page)));
      await page.getByRole("heading", { level: 1, name: "Design" }).waitFor();
      expect(logged("POST", team.route)).toHaveLength(2);
    });
  });
});
