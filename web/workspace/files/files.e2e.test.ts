import { describe, expect, it } from "vitest";
import { advanceClockUntil, usePlatformStandIn, useWebUi } from "../../e2e";
import { TRANSFER_STALL_LIMIT_MS, TRANSFER_STALLED } from "../../api/features/objectStore";
import { openSignedIn } from "../testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

describe("shared files in a browser", () => {
  it("an upload PUTs the bytes to the presigned URL and lists the file; delete asks and removes it", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/teams/team_finance?tab=files");
      await page.getByText("No files yet").waitFor();

      await page.locator("input[type=file]").setInputFiles({ name: "brief.txt", mimeType: "text/plain", buffer: Buffer.from("Spring brief") });
      const row = page.getByRole("list", { name: "Shared files" }).getByRole("listitem");
      await row.getByText("brief.txt").waitFor();
      expect(await row.textContent()).toContain("12 B");

      const asked = standIn.platform.log.entries.find((e) => e.method === "POST" && e.path === "/org/teams/team_finance/files");
      expect(asked?.body).toEqual({ fileName: "brief.txt", contentType: "text/plain" });
      const put = standIn.platform.log.entries.find((e) => e.method === "PUT" && e.path.startsWith("/__objects/"));
      expect(put?.headers["content-type"]).toBe("text/plain");
      expect(put?.headers.authorization).toBeUndefined();
      expect(standIn.platform.objects.keys().some((key) => key.includes("team:team_finance/brief.txt"))).toBe(true);

      page.once("dialog", (prompt) => {
        expect(prompt.message()).toBe("Delete brief.txt? This cannot be undone.");
        void prompt.accept();
      });
      await page.getByRole("button", { name: "Delete brief.txt" }).click();
      await page.getByText("No files yet").waitFor();
    });
  });

  it("inside the host a download goes to the host's opener with the store URL", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openSignedIn(page, web.origin, "/projects/proj_desktop?tab=files");
      // The fake host is installed afresh with each document, so the opener is answered after loading.
      await page.evaluate(() => window.__ZELM_FAKE_HOST__!.handle("plugin:opener|open_url", () => null));
      await page.getByRole("button", { name: "Download release-checklist.md" }).click();
      await page.waitForFunction(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:opener|open_url").length > 0);
      const [call] = await page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:opener|open_url"));
      expect(String(call.url)).toMatch(new RegExp(`^${standIn.platform.url}/__objects/scopes/project%3Aproj_desktop/specs/release-checklist\\.md`));
      const body = await (await fetch(String(call.url))).text();
      expect(body).toContain("# Release checklist");
      expect(await page.getByRole("alert").count()).toBe(0);
    });
  });

  it("a failed upload URL request shows its text and lists nothing new", async () => {
    standIn.platform.faults.add({ fault: "status", status: 413, message: "Files over 25 MB are not accepted", method: "POST", path: "/org/projects/proj_desktop/files" });
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/projects/proj_desktop?tab=files");
      await page.getByText("release-checklist.md").waitFor();
      await page.locator("input[type=file]").setInputFiles({ name: "video.mp4", mimeType: "video/mp4", buffer: Buffer.from("x") });
      await page.getByRole("alert").getByText("Files over 25 MB are not accepted").waitFor();
      expect(await page.getByText("video.mp4").count()).toBe(0);
    });
  });

  it("an upload the store never answers ends with its error and frees Upload", async () => {
    standIn.platform.faults.add({ fault: "hang", method: "PUT", path: "/__objects/" });
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openSignedIn(page, web.origin, "/teams/team_finance?tab=files");
      await page.getByText("No files yet").waitFor();
      await page.locator("input[type=file]").setInputFiles({ name: "brief.txt", mimeType: "text/plain", buffer: Buffer.from("Spring brief") });
      const upload = page.getByRole("button", { name: "Upload" });
      await expect.poll(() => upload.getAttribute("aria-busy")).toBe("true");
      await expect.poll(() => standIn.platform.log.entries.filter((e) => e.method === "PUT" && e.path.startsWith("/__objects/")).length).toBe(1);

      const failure = page.getByRole("alert").getByText(TRANSFER_STALLED);
      await advanceClockUntil(page, async () => (await failure.count()) > 0, { within: TRANSFER_STALL_LIMIT_MS });
      await expect.poll(() => upload.getAttribute("aria-busy")).toBeNull();
      expect(await upload.isEnabled()).toBe(true);
    });
  });
});
