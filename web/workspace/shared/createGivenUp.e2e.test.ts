import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { REQUEST_TIME_LIMIT_MS } from "../../api/client";
import { UNSETTLED_WATCH_MS } from "../../api/features/unsettledWrites";
import { advanceClockUntil, axeFindings, usePlatformStandIn, useWebUi } from "../../e2e";
import { currentPath, openSignedIn, waitForPath } from "../testing/browser";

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

/** Opens the create dialog of the list on screen once it has loaded, with `name` typed in. */
async function openDialog(page: Page, { seed, title, field }: Screen, name: string) {
  await page.getByRole("button", { name: seed }).waitFor();
  await page.getByRole("button", { name: title }).click();
  const dialog = page.getByRole("dialog", { name: title });
  await dialog.getByLabel(field).fill(name);
  return dialog;
}

/** Opens the screen's list on the page's own clock and presses Create on a new record named `name`. */
async function pressCreate(page: Page, screen: Screen, name = "Design") {
  await page.clock.install();
  await openSignedIn(page, web.origin, screen.list);
  const dialog = await openDialog(page, screen, name);
  await dialog.getByRole("button", { name: "Create" }).click();
  return dialog;
}

describe("a create given up by closing its dialog", () => {
  it.each([
    ["team", team],
    ["project", project],
  ])("a %s the platform makes after the close is checked for by the next dialog and shows in its list without a reload", async (_, screen) => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: screen.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await pressCreate(page, screen);
      await expect.poll(() => logged("POST", screen.route).length).toBe(1);
      const readsBefore = logged("GET", screen.route).length;
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });
      // The list the close reads again has been answered before the platform makes the record.
      await expect.poll(() => logged("GET", screen.route).slice(readsBefore).some((e) => e.endTick !== null)).toBe(true);

      // Opened again, the dialog knows the create may still land and offers no second one.
      await openDialog(page, screen, "Design");
      await dialog.getByRole("status").filter({ hasText: `The dialog was closed before the platform answered. It may still be making the ${screen.noun} named Design` }).waitFor();
      expect(await dialog.getByRole("button", { name: "Create" }).isDisabled()).toBe(true);

      expect(standIn.platform.release()).toBe(1);
      const made = page.getByRole("button", { name: /^Design/ });
      await advanceClockUntil(page, async () => (await made.count()) === 1);
      await dialog.getByRole("status").filter({ hasText: `named Design now exists. It may be the one you created.` }).waitFor();
      expect(logged("POST", screen.route)).toHaveLength(1);
    });
  });
});

describe("a create the platform did not answer in time", () => {
  /** Presses Create with the create held, and moves the clock past the REST limit until the dialog says so. */
  async function createTimesOut(page: Page, screen: Screen, name = "Design") {
    const dialog = await pressCreate(page, screen, name);
    const stored = name.replace(/\s+/g, " ");
    const notice = dialog.getByRole("status").filter({ hasText: `The platform did not answer in time. It may still be making the ${screen.noun} named ${stored}` });
    await advanceClockUntil(page, async () => (await notice.count()) === 1, { within: REQUEST_TIME_LIMIT_MS });
    return dialog;
  }

  /** Releases the held create and opens the record the dialog offers once it is listed. */
  async function openOffered(page: Page, screen: Screen, dialog: ReturnType<Page["getByRole"]>, name: string) {
    expect(standIn.platform.release()).toBe(1);
    const offer = dialog.getByRole("status").filter({ hasText: `A ${screen.noun} named ${name} now exists. It may be the one you created.` });
    await advanceClockUntil(page, async () => (await offer.count()) === 1, { within: UNSETTLED_WATCH_MS });
    await dialog.getByRole("button", { name: `Open ${screen.noun}` }).click();
    await waitForPath(page, screen.page);
    await page.getByRole("heading", { level: 1, name }).waitFor();
    expect(logged("POST", screen.route)).toHaveLength(1);
  }

  it.each([
    ["team", team],
    // A filter the new project does not match: whether it was made is read from the whole level.
    ["project", { ...project, list: "/projects?status=completed", seed: /^FY25 audit/ }],
  ])("is not offered again while it may land, and the %s of its name, once listed, is offered to open", async (_, screen) => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: screen.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, screen);
      expect(await dialog.getByRole("button", { name: "Create" }).isDisabled()).toBe(true);
      expect(await dialog.getByLabel(screen.field).inputValue()).toBe("Design");
      await openOffered(page, screen, dialog, "Design");
    });
  });

  /** Ways of leaving the list and coming back to it, the create dialog closed before. */
  const sidebarTo = async (page: Page, label: string) => {
    await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: label, exact: true }).click();
    await page.getByRole("main").getByRole("heading").first().waitFor();
  };
  const switchOrganisation = async (page: Page, to: RegExp) => {
    await page.getByRole("button", { name: /Switch organisation/ }).click();
    await page.getByRole("menuitemradio", { name: to }).click();
    await page.getByRole("button", { name: /Switch organisation/ }).filter({ hasText: to }).waitFor();
  };
  const routes: [string, (page: Page) => Promise<void>][] = [
    ["leaving the list for another", (page) => sidebarTo(page, "Projects")],
    [
      "switching organisation and back",
      async (page) => {
        await switchOrganisation(page, /Acme/);
        await switchOrganisation(page, /Personal/);
      },
    ],
    [
      "signing out and in again",
      async (page) => {
        await page.getByRole("button", { name: /Ada Lovelace/ }).click();
        await page.getByRole("menuitem", { name: "Sign out" }).click();
        await page.getByLabel("Email address").fill("ada@example.test");
        await page.getByLabel("Password").fill("password");
        await page.getByRole("button", { name: "Continue" }).click();
      },
    ],
    ["loading the page again", (page) => page.reload().then(() => undefined)],
    [
      // The stand-in's session outlives the refusal, so the sign-in page offers the way back.
      "a refused session loading the sign-in page",
      async (page) => {
        standIn.platform.faults.add({ fault: "status", status: 401, message: "Session expired", method: "GET", path: "/org/projects", exact: true });
        await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Projects", exact: true }).click();
        await page.getByLabel("Email address").waitFor();
        await page.getByRole("button", { name: "Back" }).click();
      },
    ],
  ];

  it.each(routes)("is still checked by the dialog opened after %s, and only one team is made", async (_, away) => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: team.route, exact: true });
    await web.withPage({}, async (page) => {
      const first = await createTimesOut(page, team);
      await first.getByRole("button", { name: "Cancel" }).click();
      await first.waitFor({ state: "detached" });
      await away(page);
      await sidebarTo(page, "Teams");

      const dialog = await openDialog(page, team, "Design");
      await dialog.getByRole("status").filter({ hasText: "It may still be making the team named Design" }).waitFor();
      expect(await dialog.getByRole("button", { name: "Create" }).isDisabled()).toBe(true);
      await openOffered(page, team, dialog, "Design");
      const teams = standIn.platform.state.get("teams") as { name: string }[];
      expect(teams.filter((t) => t.name === "Design")).toHaveLength(1);
    });
  });

  it("finds a name sent with a run of spaces as the platform stores it", async () => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: team.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, team, "Held  normalised");
      await openOffered(page, team, dialog, "Held normalised");
    });
  });

  it("one that lands after the re-reads ended without it shows in the list the next time it is shown", async () => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: team.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, team);
      const notSeen = dialog.getByRole("alert").filter({ hasText: "and the team named Design has not appeared" });
      await advanceClockUntil(page, async () => (await notSeen.count()) === 1, { within: 150_000, step: 5_000 });
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });

      expect(standIn.platform.release()).toBe(1);
      await expect.poll(() => (standIn.platform.state.get("teams") as { name: string }[]).filter((t) => t.name === "Design").length).toBe(1);
      await sidebarTo(page, "Projects");
      await sidebarTo(page, "Teams");
      await page.getByRole("button", { name: /^Design/ }).waitFor();
      expect(logged("POST", team.route)).toHaveLength(1);
    });
  });

  it("is offered again once the re-reads end without it, saying it has not appeared", async () => {
    standIn.platform.faults.add({ fault: "hold", method: "POST", path: team.route, exact: true });
    await web.withPage({}, async (page) => {
      const dialog = await createTimesOut(page, team);
      const notSeen = dialog.getByRole("alert").filter({ hasText: "The platform did not answer in time, and the team named Design has not appeared. You can create it again." });
      await advanceClockUntil(page, async () => (await notSeen.count()) === 1, { within: UNSETTLED_WATCH_MS + REQUEST_TIME_LIMIT_MS, step: 5_000 });
      expect(await axeFindings(page)).toEqual([]);
      await dialog.getByRole("button", { name: "Create" }).click();
      await advanceClockUntil(page, async () => team.page.test(await currentPath(page)), { within: REQUEST_TIME_LIMIT_MS });
      await page.getByRole("heading", { level: 1, name: "Design" }).waitFor();
      expect(logged("POST", team.route)).toHaveLength(2);
    });
  });
});
