import { describe, expect, it } from "vitest";
import { advanceClockUntil, usePlatformStandIn, useWebUi } from "../../e2e";
import { openSignedIn } from "../testing/browser";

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
