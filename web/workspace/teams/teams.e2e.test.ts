import { describe, expect, it } from "vitest";
import { REQUEST_TIME_LIMIT_MS } from "../../api/client";
import { UNSETTLED_WATCH_MS } from "../../api/features/unsettledWrites";
import { advanceClockUntil, usePlatformStandIn, useWebUi } from "../../e2e";
import { axeViolations, currentPath, openSignedIn, waitForPath } from "../testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

describe("Teams pages in a browser", () => {
  it("creating a team lands on its page", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams");
      await page.getByRole("button", { name: /^Engineering/ }).waitFor();
      await page.getByRole("button", { name: "New team" }).click();
      const dialog = page.getByRole("dialog", { name: "New team" });
      await dialog.getByLabel("Team name").fill("  Design  ");
      await dialog.getByLabel("Description (optional)").fill("   ");
      await dialog.getByRole("button", { name: "Create" }).click();
      await waitForPath(page, /^\/teams\/team_/);
      await page.getByRole("heading", { level: 1, name: "Design" }).waitFor();
      await page.getByText("0 members").first().waitFor();

      const create = standIn.platform.log.entries.find((e) => e.method === "POST" && e.path === "/org/teams");
      expect(create?.body).toEqual({ name: "Design" });
    });
  });

  it("Cancel gives up on a create the platform never answers: the request ends, the next dialog checks for it, and the next create lands", async () => {
    standIn.platform.faults.add({ fault: "hang", method: "POST", path: "/org/teams", exact: true });
    const creates = () => standIn.platform.log.entries.filter((e) => e.method === "POST" && e.path === "/org/teams");
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openSignedIn(page, web.origin, "/teams");
      await page.getByRole("button", { name: /^Engineering/ }).waitFor();
      const dialog = page.getByRole("dialog", { name: "New team" });
      await page.getByRole("button", { name: "New team" }).click();
      await dialog.getByLabel("Team name").fill("Design");
      await dialog.getByRole("button", { name: "Create" }).click();
      await expect.poll(() => creates().length).toBe(1);
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });
      // The app ended the request it gave up on.
      await expect.poll(() => creates()[0].endTick).not.toBeNull();

      // The platform may have had it before the request ended: Create waits until the check is over.
      await page.getByRole("button", { name: "New team" }).click();
      await dialog.getByRole("status").filter({ hasText: "The dialog was closed before the platform answered. It may still be making the team named Design" }).waitFor();
      expect(await dialog.getByRole("button", { name: "Create" }).isDisabled()).toBe(true);
      const notSeen = dialog.getByRole("alert").filter({ hasText: "and the team named Design has not appeared. You can create it again." });
      await advanceClockUntil(page, async () => (await notSeen.count()) === 1, { within: UNSETTLED_WATCH_MS + REQUEST_TIME_LIMIT_MS });
      await dialog.getByLabel("Team name").fill("Research");
      await dialog.getByRole("button", { name: "Create" }).click();
      await waitForPath(page, /^\/teams\/team_/);
      await page.getByRole("heading", { level: 1, name: "Research" }).waitFor();
      expect(creates().map((e) => e.body)).toEqual([{ name: "Design" }, { name: "Research" }]);
    });
  });

  it("a member is added with the chosen type and role, the dialog keeps them, and removing asks first", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams/team_growth");
      await page.getByText("2 members").first().waitFor();

      await page.getByRole("button", { name: "Add member" }).click();
      const dialog = page.getByRole("dialog", { name: "Add member" });
      await dialog.getByLabel("Member ID").fill(" user_lee ");
      await dialog.getByRole("button", { name: "human" }).click();
      await dialog.getByRole("button", { name: "admin" }).click();
      await dialog.getByRole("button", { name: "Add", exact: true }).click();
      await dialog.waitFor({ state: "detached" });
      await page.getByText("3 members").first().waitFor();
      const add = standIn.platform.log.entries.find((e) => e.method === "POST" && e.path === "/org/teams/team_growth/members");
      expect(add?.body).toEqual({ memberId: "user_lee", memberType: "human", role: "admin" });

      await page.getByRole("button", { name: "Add member" }).click();
      expect(await dialog.getByLabel("Member ID").inputValue()).toBe("");
      expect(await dialog.getByRole("button", { name: "human" }).getAttribute("aria-pressed")).toBe("true");
      expect(await dialog.getByRole("button", { name: "admin" }).getAttribute("aria-pressed")).toBe("true");
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });

      const prompts: string[] = [];
      page.on("dialog", (prompt) => {
        prompts.push(prompt.message());
        void prompt.accept();
      });
      await page.getByRole("button", { name: "Remove user_lee" }).last().click();
      await page.getByText("2 members").first().waitFor();
      expect(prompts).toEqual(["Remove this member?"]);
      expect(await page.getByRole("button", { name: "Remove user_lee" }).count()).toBe(0);
    });
  });

  it("a sub-team created under a parent is sent with it and shows the whole breadcrumb", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams?parent=team_platform");
      await page.getByRole("button", { name: /^Site reliability/ }).waitFor();
      const trail = page.getByRole("navigation", { name: "Breadcrumb" });
      // The parent's ancestors are read apart from the list of its sub-teams.
      await expect.poll(() => trail.getByRole("button").allTextContents()).toEqual(["Teams", "Engineering"]);

      await page.getByRole("button", { name: "New sub-team" }).click();
      const dialog = page.getByRole("dialog", { name: "New sub-team" });
      await dialog.getByLabel("Team name").fill("Observability");
      await dialog.getByRole("button", { name: "Create" }).click();
      await waitForPath(page, /^\/teams\/team_/);
      await page.getByRole("heading", { level: 1, name: "Observability" }).waitFor();
      await trail.getByRole("link", { name: "Platform" }).waitFor();
      expect(await trail.getByRole("link").allTextContents()).toEqual(["Teams", "Engineering", "Platform"]);

      const create = standIn.platform.log.entries.find((e) => e.method === "POST" && e.path === "/org/teams");
      expect(create?.body).toEqual({ name: "Observability", parentTeamId: "team_platform" });

      // Back on the parent's level its new sub-team is listed without a reload.
      await trail.getByRole("link", { name: "Platform" }).click();
      await page.getByText("2 sub-teams").first().waitFor();
    });
  });

  it("tabs replace the history entry and leave the default out; levels push one", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams/team_eng?tab=nonsense");
      const tabs = page.getByRole("tablist");
      await tabs.getByRole("tab", { name: "Members", selected: true }).waitFor();
      const before = await page.evaluate(() => history.length);

      await tabs.getByRole("tab", { name: "Sub-teams" }).click();
      await waitForPath(page, "/teams/team_eng?tab=sub-teams");
      await page.getByRole("button", { name: /^Platform/ }).waitFor();
      await tabs.getByRole("tab", { name: "Projects" }).click();
      await waitForPath(page, "/teams/team_eng?tab=projects");
      await tabs.getByRole("tab", { name: "Members" }).click();
      await waitForPath(page, "/teams/team_eng");
      expect(await page.evaluate(() => history.length)).toBe(before);

      await page.goto(web.origin + "/teams");
      await page.getByRole("button", { name: /^Engineering/ }).click();
      await waitForPath(page, "/teams/team_eng");
      await page.goto(web.origin + "/teams?parent=team_sre");
      await page.getByText("No sub-teams yet").waitFor();
      const level = await page.evaluate(() => history.length);
      await page.getByRole("navigation", { name: "Breadcrumb" }).getByRole("button", { name: "Platform" }).click();
      await waitForPath(page, "/teams?parent=team_platform");
      await page.getByRole("navigation", { name: "Breadcrumb" }).getByRole("button", { name: "Teams" }).click();
      await waitForPath(page, "/teams");
      expect(await page.evaluate(() => history.length)).toBe(level + 2);
      await page.goBack();
      await waitForPath(page, "/teams?parent=team_platform");
    });
  });

  it.each([
    ["a team list failing both attempts shows its error, not the empty state", "/teams", { method: "GET", path: "/org/teams", times: 2, message: "Teams are resting" }, "Teams are resting", "No teams yet"],
    ["a team that fails to load shows its error, not “not found”", "/teams/team_eng", { method: "GET", path: "/org/teams/team_eng", times: 8, message: "Database unavailable" }, "Database unavailable", "Team not found"],
    ["an unknown team reads “Team not found”", "/teams/team_nope", null, "Team not found", "Something went wrong"],
    ["an unknown parent lists nothing but still offers a sub-team", "/teams?parent=team_nope", null, "No sub-teams yet", "Something went wrong"],
  ])("%s", async (_, path, fault, shown, absent) => {
    if (fault) standIn.platform.faults.add({ fault: "status", status: 500, ...fault });
    await web.withPage({}, async (page) => {
      // A failed read is tried again after a pause on the page's clock: the
      // clock is moved on until the outcome shows, however slow the machine.
      await page.clock.install();
      await openSignedIn(page, web.origin, path);
      await advanceClockUntil(page, async () => (await page.getByText(shown).count()) > 0, { within: 60_000 });
      expect(await page.getByText(absent).count()).toBe(0);
      expect(await currentPath(page)).toBe(path);
    });
  });

  it("a failed refresh of the team's record keeps the page and the document being edited, and offers Retry", async () => {
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openSignedIn(page, web.origin, "/teams/team_growth?tab=knowledge");
      await page.getByRole("heading", { level: 1, name: "Growth" }).waitFor();

      await page.getByRole("button", { name: "New", exact: true }).click();
      const create = page.getByRole("dialog", { name: "New document" });
      await create.getByLabel("File name").fill("plan");
      await create.getByLabel("Content (markdown)").fill("# Plan\n");
      await create.getByRole("button", { name: "Create" }).click();
      await create.waitFor({ state: "detached" });
      const doc = page.getByTestId("knowledge-doc");
      await doc.getByRole("button", { name: "Edit" }).click();
      const editor = doc.getByLabel("Contents of plan.md");
      await editor.fill("# Plan\n\nHalf-typed thought");

      // The record's reads fail until cleared; its refresh comes with the window's next focus once stale.
      standIn.platform.faults.add({ fault: "status", status: 503, message: "Team store restarting", method: "GET", path: "/org/teams/team_growth", exact: true, times: 50 });
      await page.clock.fastForward("02:00");
      await page.evaluate(() => window.dispatchEvent(new Event("visibilitychange")));

      const notice = page.getByRole("alert").filter({ hasText: "Couldn't refresh this team: Team store restarting" });
      await notice.waitFor();
      expect(await editor.inputValue()).toBe("# Plan\n\nHalf-typed thought");
      await page.getByRole("heading", { level: 1, name: "Growth" }).waitFor();
      expect(await page.getByText("Something went wrong").count()).toBe(0);

      standIn.platform.faults.clear();
      await notice.getByRole("button", { name: "Retry" }).click();
      await notice.waitFor({ state: "detached" });
      expect(await editor.inputValue()).toBe("# Plan\n\nHalf-typed thought");
    });
  });

  it("the Teams list and a team page pass axe-core", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams");
      await page.getByRole("button", { name: /^Engineering/ }).waitFor();
      expect(await axeViolations(page)).toEqual([]);
      await page.goto(web.origin + "/teams/team_eng");
      await page.getByRole("table", { name: "Members" }).waitFor();
      expect(await axeViolations(page)).toEqual([]);
    });
  });

  it("a document deleted in Files is gone from Knowledge at once", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams/team_eng?tab=knowledge");
      const inKnowledge = page.getByRole("list", { name: "Files" }).getByRole("button", { name: "architecture.md", exact: true });
      await inKnowledge.waitFor();

      await page.getByRole("tab", { name: "Files" }).click();
      page.once("dialog", (prompt) => void prompt.accept());
      await page.getByRole("button", { name: "Delete architecture.md" }).click();
      await expect.poll(() => page.getByRole("button", { name: "Delete architecture.md" }).count()).toBe(0);

      // Well inside the minute the Knowledge list would otherwise be trusted for.
      await page.getByRole("tab", { name: "Knowledge" }).click();
      await page.getByRole("list", { name: "Files" }).waitFor();
      await expect.poll(() => inKnowledge.count()).toBe(0);
    });
  });

  it("a reload right after a change shows the change", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams/team_growth");
      await page.getByText("2 members").first().waitFor();
      // The copy from before the change is on disk.
      await expect.poll(() => page.evaluate(() => localStorage.getItem("zelm.desktop.reactQuery") ?? "")).toContain('["teams","detail","team_growth","members"]');

      await page.getByRole("button", { name: "Add member" }).click();
      const dialog = page.getByRole("dialog", { name: "Add member" });
      await dialog.getByLabel("Member ID").fill("user_lee");
      await dialog.getByRole("button", { name: "Add", exact: true }).click();
      await dialog.waitFor({ state: "detached" });
      await page.reload();
      await page.getByText("3 members").first().waitFor();
    });
  });

  it("a member list that failed counts “—”, not zero", async () => {
    standIn.platform.faults.add({ fault: "status", status: 500, method: "GET", path: "/org/teams/team_growth/members", times: 2, message: "Members are resting" });
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams/team_growth");
      await page.getByText("Members are resting").first().waitFor();
      await page.getByText("— members").first().waitFor();
      expect(await page.getByText("0 members").count()).toBe(0);
    });
  });
});
