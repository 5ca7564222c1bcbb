// The Knowledge page in Chromium against the platform stand-in.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";

import { advanceClockUntil, answerDiscardQuestion, artifactPath, discardQuestion, platformControl, runAxe, typeAtEnd, useWebUi } from "../../e2e";
import { TRANSFER_STALL_LIMIT_MS, TRANSFER_STALLED } from "../../api/features/objectStore";
import { startFakePlatform, type FakePlatform, type FaultRequest, type LogEntry } from "../../../tools/fake-platform/index.js";

const web = useWebUi();
let platform: FakePlatform;

beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort") });
});
afterAll(() => platform?.close());
beforeEach(() => control("POST", "/__control/reset"));

const control = platformControl(() => platform.url);

const injectFault = (fault: FaultRequest) => control("POST", "/__control/inject", fault);
const requestLog = () => control<LogEntry[]>("GET", "/__control/log");

async function openKnowledge(page: Page) {
  await page.goto(web.origin + "/sign-in");
  await page.getByLabel("Email address").fill("ada@example.test");
  await page.getByLabel("Password").fill("password");
  await page.getByRole("button", { name: "Continue" }).click();
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Knowledge" }).click();
  await page.getByRole("heading", { level: 1, name: "Knowledge" }).waitFor();
}

const docView = (page: Page) => page.getByTestId("knowledge-doc");
const treeItem = (page: Page, name: string) => page.getByRole("list", { name: "Files" }).getByRole("button", { name, exact: true });

async function createDoc(page: Page, name: string, content: string) {
  await page.getByRole("button", { name: "New", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "New document" });
  await dialog.getByLabel("File name").fill(name);
  await dialog.getByLabel("Content (markdown)").fill(content);
  await dialog.getByRole("button", { name: "Create" }).click();
  await dialog.waitFor({ state: "detached" });
}

async function axeViolations(page: Page) {
  // The page's own content and its dialogs; the app shell is checked with the shell.
  const include = (await page.locator("[role=dialog]").count()) > 0 ? [["main"], ["[role=dialog]"]] : [["main"]];
  const violations = await runAxe(page, {}, { include });
  return violations.map((v) => ({ id: v.id, targets: v.nodes.map((n) => n.target) }));
}

describe("knowledge documents", () => {
  it("a new document named notes is stored as notes.md through a Markdown upload and renders", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await createDoc(page, "notes", "# Team notes\n\nShip **on Tuesday**.\n");
      await docView(page).getByRole("heading", { name: "Team notes", exact: true }).waitFor();
      expect(await docView(page).locator("strong").textContent()).toBe("on Tuesday");

      const log = await requestLog();
      const slot = log.find((e) => e.method === "POST" && e.path === "/org/files");
      expect(slot?.body).toMatchObject({ fileName: "notes.md", contentType: "text/markdown" });
      const put = log.find((e) => e.method === "PUT" && e.path.startsWith("/__objects/scopes/org/notes.md"));
      expect(put?.headers["content-type"]).toBe("text/markdown");
      expect(put?.headers.authorization).toBeUndefined();
    });
  });

  it("hostile Markdown makes no image, an https link goes to the opener and a javascript: link does nothing", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openKnowledge(page);
      const hostile = [
        "# Links",
        "",
        '<img src=x onerror="window.__pwned = 1">',
        "",
        "[the site](https://zelm.example/about) and [a trap](javascript:window.__pwned=2)",
      ].join("\n");
      await createDoc(page, "links", hostile);
      const doc = docView(page);
      await doc.getByRole("heading", { name: "Links", exact: true }).waitFor();
      expect(await doc.locator("img").count()).toBe(0);

      await doc.getByRole("link", { name: "the site" }).click();
      await doc.getByText("a trap").click();
      await expect
        .poll(() => page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:opener|open_url").map((a) => a.url)))
        .toEqual(["https://zelm.example/about"]);
      expect(await doc.getByRole("link", { name: "a trap" }).count()).toBe(0);
      expect(await page.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
      expect(await page.evaluate(() => location.pathname)).toBe("/knowledge");
    });
  });

  it("two saves are listed in History, compared as a line diff, and restoring brings the older text back", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "onboarding.md").click();
      const doc = docView(page);
      await doc.getByRole("heading", { name: "Onboarding", exact: true }).waitFor();

      for (const line of ["Bring a laptop.", "Bring a laptop and a charger."]) {
        await doc.getByRole("button", { name: "Edit" }).click();
        await doc.getByLabel("Contents of onboarding.md").fill(`# Onboarding\n\n${line}\n`);
        await doc.getByRole("button", { name: "Save" }).click();
        await doc.getByText(line, { exact: true }).waitFor();
      }

      await doc.getByRole("button", { name: "History" }).click();
      const dialog = page.getByRole("dialog", { name: "Revision History" });
      const rows = dialog.getByTestId("revision");
      await expect.poll(() => rows.count()).toBe(3);

      await rows.nth(1).getByRole("button", { name: "Compare" }).click();
      await rows.nth(0).getByRole("button", { name: "Compare" }).click();
      const changed = dialog.getByTestId("line-diff").locator("[data-row-type=change]");
      await changed.first().waitFor();
      expect(await changed.first().innerText()).toMatch(/Bring a laptop\.\s+Bring a laptop and a charger\./);

      await rows.nth(1).getByRole("button", { name: "Restore" }).click();
      await rows.nth(1).getByRole("button", { name: "Confirm" }).click();
      await dialog.getByRole("status").filter({ hasText: "Revision restored." }).waitFor();
      await page.keyboard.press("Escape");
      await doc.getByText("Bring a laptop.", { exact: true }).waitFor();
      const restore = (await requestLog()).find((e) => e.path === "/org/files/revisions/restore");
      expect(restore?.body).toMatchObject({ filePath: "handbook/onboarding.md" });
    });
  });

  it("selecting another document stops its revisions from loading until History is pressed again", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "expenses.md").click();
      await docView(page).getByRole("button", { name: "History" }).click();
      await expect.poll(() => page.getByTestId("revision").count()).toBe(2);
      await page.keyboard.press("Escape");
      await treeItem(page, "onboarding.md").click();
      await docView(page).getByRole("heading", { name: "Onboarding", exact: true }).waitFor();
      const revisionCalls = async () =>
        (await requestLog()).filter((e) => e.path === "/org/files/revisions").map((e) => new URLSearchParams(e.query).get("filePath"));
      expect(await revisionCalls()).toEqual(["policies/expenses.md"]);
      await docView(page).getByRole("button", { name: "History" }).click();
      await expect.poll(revisionCalls).toEqual(["policies/expenses.md", "handbook/onboarding.md"]);
    });
  });

  it("a platform that names a new page without end is followed only so far, and what arrived shows under an error", async () => {
    const page1 = { filePath: "page-{{n}}.md", fileName: "page-{{n}}.md", size: 1, updatedAt: "2026-01-01T00:00:00Z" };
    await injectFault({ fault: "body", method: "GET", path: "/org/files", exact: true, body: { data: { files: [page1], cursor: "c{{n}}" } }, times: 1000 });
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await page.getByText("The platform's list of documents did not end; only the documents that arrived are shown.").waitFor();
      await treeItem(page, "page-1.md").waitFor();
      await treeItem(page, "page-50.md").waitFor();
      const lists = (await requestLog()).filter((e) => e.method === "GET" && e.path === "/org/files");
      expect(lists).toHaveLength(50);
      expect(await treeItem(page, "page-51.md").count()).toBe(0);
    });
  });

  it("a document whose text or save the store never answers ends with its error; Save is free again and the edit kept", async () => {
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openKnowledge(page);
      const doc = docView(page);
      const stalled = doc.getByText(TRANSFER_STALLED);
      const storeCalls = async (method: string) => (await requestLog()).filter((e) => e.method === method && e.path.startsWith("/__objects/")).length;

      // Both the first read and the query's one retry hang.
      await injectFault({ fault: "hang", method: "GET", path: "/__objects/", times: 2 });
      await treeItem(page, "expenses.md").click();
      await doc.getByRole("status", { name: "Loading document" }).waitFor();
      await expect.poll(() => storeCalls("GET")).toBe(1);
      // Two stalls, a second apart.
      await advanceClockUntil(page, async () => (await stalled.count()) > 0, { within: 2 * TRANSFER_STALL_LIMIT_MS + 1_000 });
      expect(await doc.getByRole("status", { name: "Loading document" }).count()).toBe(0);

      await treeItem(page, "onboarding.md").click();
      await doc.getByRole("heading", { name: "Onboarding", exact: true }).waitFor();
      await doc.getByRole("button", { name: "Edit" }).click();
      const editor = doc.getByLabel("Contents of onboarding.md");
      await editor.fill("# Onboarding\n\nBring a laptop.\n");
      await injectFault({ fault: "hang", method: "PUT", path: "/__objects/" });
      const save = doc.getByRole("button", { name: "Save" });
      await save.click();
      await expect.poll(() => storeCalls("PUT")).toBe(1);
      await advanceClockUntil(page, async () => (await stalled.count()) > 0, { within: TRANSFER_STALL_LIMIT_MS });
      await expect.poll(() => save.getAttribute("aria-busy")).not.toBe("true");
      expect(await save.isEnabled()).toBe(true);
      expect(await editor.inputValue()).toBe("# Onboarding\n\nBring a laptop.\n");
    });
  });

  it("a read left for another document is cancelled: six documents whose store trickles leave it free for a seventh", async () => {
    type StoredDoc = { filePath: string; fileName: string; versions: Record<string, unknown>[] };
    const files = (await control("GET", "/__control/state/scopeFiles")) as unknown as Record<string, StoredDoc[]>;
    const extra = ["one.md", "two.md", "three.md"].map((name, i) => ({
      filePath: name,
      fileName: name,
      versions: [{ s3VersionId: `ver_extra${i}`, revisionId: `rev_extra${i}`, author: "user_maya", authorKind: "user", createdAt: "2026-01-01T00:00:00Z", content: `# Extra ${name}\n`, contentType: "text/markdown" }],
    }));
    await control("PUT", "/__control/state/scopeFiles", { ...files, org: [...files.org, ...extra] });
    // A byte a second: never still long enough for the stall limit to end the read.
    await injectFault({ fault: "trickle", ms: 1_000, method: "GET", path: "/__objects/", times: 6 });
    const storeReads = async () => (await requestLog()).filter((e) => e.method === "GET" && e.path.startsWith("/__objects/"));
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      const trickling = ["onboarding.md", "colours.txt", "faq.jsonl", "expenses.md", "one.md", "two.md"];
      for (const [i, name] of trickling.entries()) {
        await treeItem(page, name).click();
        await docView(page).getByRole("status", { name: "Loading document" }).waitFor();
        await expect.poll(async () => (await storeReads()).length).toBe(i + 1);
      }
      await treeItem(page, "three.md").click();
      await docView(page).getByRole("heading", { name: "Extra three.md", exact: true }).waitFor();
      // Each read that was left ended with it; only the one still shown is open. The stand-in
      // hears of an ended read when its connection closes, which the page does not wait for.
      await expect.poll(async () => (await storeReads()).slice(0, 5).map((e) => e.endTick !== null)).toEqual([true, true, true, true, true]);
    });
  });

  it("a save the store accepted ends at its status though the store's answer never ends, and makes one revision", async () => {
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openKnowledge(page);
      await treeItem(page, "onboarding.md").click();
      const doc = docView(page);
      await doc.getByRole("heading", { name: "Onboarding", exact: true }).waitFor();
      await doc.getByRole("button", { name: "Edit" }).click();
      await doc.getByLabel("Contents of onboarding.md").fill("# Onboarding\n\nBring a laptop.\n");
      await injectFault({ fault: "trickle", ms: 1_000, method: "PUT", path: "/__objects/" });
      const save = doc.getByRole("button", { name: "Save" });
      await save.click();
      const stalled = doc.getByText(TRANSFER_STALLED);
      await advanceClockUntil(page, async () => (await save.count()) === 0 || (await stalled.count()) > 0, { within: TRANSFER_STALL_LIMIT_MS });
      expect(await stalled.count()).toBe(0);
      await doc.getByRole("button", { name: "Edit" }).waitFor();
      const files = (await control("GET", "/__control/state/scopeFiles")) as unknown as Record<string, { filePath: string; versions: unknown[] }[]>;
      expect(files.org.find((d) => d.filePath === "handbook/onboarding.md")?.versions).toHaveLength(2);
    });
  });

  it("a document whose read failed shows why with Retry, which reads it again", async () => {
    // The read and the query's one retry both fail.
    await injectFault({ method: "GET", path: "/__objects/", status: 500, times: 2 });
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "expenses.md").click();
      const doc = docView(page);
      await doc.getByRole("alert").filter({ hasText: "Failed to load document (500)" }).waitFor();
      await doc.getByRole("button", { name: "Retry" }).click();
      await doc.getByRole("heading", { name: "Expenses", exact: true }).waitFor();
      expect(await doc.getByRole("alert").count()).toBe(0);
    });
  });

  it("a document larger than the app reads is offered as a download and never read", async () => {
    const large = { filePath: "handbook/onboarding.md", fileName: "onboarding.md", size: 60 * 1024 * 1024, updatedAt: "2026-01-01T00:00:00Z" };
    await injectFault({ fault: "body", method: "GET", path: "/org/files", exact: true, body: { data: { files: [large], cursor: null } }, times: 10 });
    await web.withPage({ fakeHost: true }, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "onboarding.md").click();
      const doc = docView(page);
      await doc.getByText("File is too large for inline preview").waitFor();
      expect(await doc.getByRole("button", { name: "Edit" }).count()).toBe(0);
      await doc.getByRole("button", { name: "Download file (60 MB)" }).click();
      await expect
        .poll(() => page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:opener|open_url").map((a) => String(a.url))))
        .toEqual([expect.stringContaining("/__objects/scopes/org/handbook/onboarding.md")]);
      expect((await requestLog()).filter((e) => e.method === "GET" && e.path.startsWith("/__objects/"))).toEqual([]);
    });
  });

  it("a failed restore says so in the history", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "expenses.md").click();
      await docView(page).getByRole("button", { name: "History" }).click();
      const dialog = page.getByRole("dialog", { name: "Revision History" });
      await expect.poll(() => dialog.getByTestId("revision").count()).toBe(2);
      await injectFault({ method: "POST", path: "/org/files/revisions/restore", status: 500, message: "Store unavailable" });
      const older = dialog.getByTestId("revision").nth(1);
      await older.getByRole("button", { name: "Restore" }).click();
      await older.getByRole("button", { name: "Confirm" }).click();
      await dialog.getByRole("alert").filter({ hasText: "Store unavailable" }).waitFor();
    });
  });
});

describe("an edit is kept in its text and its form", () => {
  type StoredVersion = { s3VersionId: string; key?: string; content?: string };
  type StoredDoc = { filePath: string; fileName: string; versions: StoredVersion[] };
  const BOM = "\uFEFF";
  const WINDOWS_DOC = `${BOM}# Windows notes\r\n\r\nWritten on Windows.\r\n`;

  const storedDocs = () => control<Record<string, StoredDoc[]>>("GET", "/__control/state/scopeFiles");

  /** The newest stored bytes of an organisation document. */
  const storedBytes = async (filePath: string) => {
    const latest = (await storedDocs()).org.find((d) => d.filePath === filePath)?.versions.at(-1);
    return latest?.key ? Buffer.from(platform.objects.get(latest.key)?.bytes ?? []) : null;
  };

  beforeEach(async () => {
    const files = await storedDocs();
    const windows = { filePath: "windows.md", fileName: "windows.md", versions: [{ s3VersionId: "ver_windows1", revisionId: "rev_windows1", author: "user_maya", authorKind: "user", createdAt: "2026-01-01T00:00:00Z", content: WINDOWS_DOC, contentType: "text/markdown" }] };
    await control("PUT", "/__control/state/scopeFiles", { ...files, org: [...files.org, windows] });
  });

  it("a byte order mark and CRLF line ends are written back by an unchanged save and by an edit", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "windows.md").click();
      const doc = docView(page);
      await doc.getByRole("heading", { name: "Windows notes", exact: true }).waitFor();

      await doc.getByRole("button", { name: "Edit" }).click();
      await doc.getByRole("button", { name: "Save" }).click();
      await doc.getByRole("button", { name: "Edit" }).waitFor();
      expect(await storedBytes("windows.md")).toEqual(Buffer.from(WINDOWS_DOC, "utf8"));

      await doc.getByRole("button", { name: "Edit" }).click();
      await typeAtEnd(doc.getByLabel("Contents of windows.md"), "Second line.");
      await doc.getByRole("button", { name: "Save" }).click();
      await doc.getByRole("button", { name: "Edit" }).waitFor();
      expect((await storedBytes("windows.md"))?.toString("utf8")).toBe(`${WINDOWS_DOC}Second line.`);
    });
  });

  it("a changed edit is left for another document or another page (sidebar, Back) only when the user discards it", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "windows.md").click();
      const doc = docView(page);
      await doc.getByRole("button", { name: "Edit" }).click();
      const editor = doc.getByLabel("Contents of windows.md");
      const typed = await typeAtEnd(editor, "A paragraph typed.");
      const question = discardQuestion(page);

      await treeItem(page, "expenses.md").click();
      await question.waitFor();
      expect(await axeViolations(page)).toEqual([]);
      await answerDiscardQuestion(page, "Keep editing");
      expect(await editor.inputValue()).toBe(typed);
      await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe("expenses.md");

      // The sidebar, then Back: neither leaves the page while the user keeps editing.
      for (const leave of [() => page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Agents" }).click(), () => page.goBack()]) {
        await leave();
        await answerDiscardQuestion(page, "Keep editing");
        expect(await page.evaluate(() => location.pathname)).toBe("/knowledge");
        expect(await editor.inputValue()).toBe(typed);
      }

      await treeItem(page, "expenses.md").click();
      await answerDiscardQuestion(page, "Discard");
      await doc.getByRole("heading", { name: "Expenses", exact: true }).waitFor();
      expect((await requestLog()).filter((e) => e.method === "PUT")).toEqual([]);

      // An edit that changed nothing asks nothing.
      await doc.getByRole("button", { name: "Edit" }).click();
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Agents" }).click();
      await page.waitForURL((url) => url.pathname === "/agents");
      expect(await question.count()).toBe(0);
    });
  });

  it("the New document dialog's fields and the profile editor are asked about before their text goes", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await page.getByRole("button", { name: "New", exact: true }).click();
      const dialog = page.getByRole("dialog", { name: "New document" });
      await dialog.getByLabel("File name").fill("draft");
      const content = dialog.getByLabel("Content (markdown)");
      await content.fill("Half a thought,\n  kept.");
      const question = discardQuestion(page);

      // Its Cancel, and Back behind it, each ask; the text stays while the user keeps it.
      const cancel = dialog.getByRole("button", { name: "Cancel" });
      await cancel.click();
      await question.getByText("Your changes to draft.md have not been saved.").waitFor();
      expect(await axeViolations(page)).toEqual([]);
      await answerDiscardQuestion(page, "Keep editing");
      await expect.poll(() => cancel.evaluate((el) => el === document.activeElement)).toBe(true);
      await page.goBack();
      await answerDiscardQuestion(page, "Keep editing");
      expect(await content.inputValue()).toBe("Half a thought,\n  kept.");
      expect(await page.evaluate(() => location.pathname)).toBe("/knowledge");

      // Escape asks too; Discard empties the fields and closes the dialog.
      await content.press("Escape");
      await answerDiscardQuestion(page, "Discard");
      await dialog.waitFor({ state: "detached" });
      await page.getByRole("button", { name: "New", exact: true }).click();
      expect(await dialog.getByLabel("File name").inputValue()).toBe("");
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });

      // The profile editor: another section, then the sidebar.
      await page.getByRole("radio", { name: "Profile" }).click();
      await page.getByRole("button", { name: "Edit" }).click();
      const about = page.getByLabel("About (markdown)");
      const typed = await typeAtEnd(about, "\nWe ship on Tuesdays.");
      await page.getByRole("radio", { name: "Facts" }).click();
      await question.getByText("Your changes to the profile have not been saved.").waitFor();
      await answerDiscardQuestion(page, "Keep editing");
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Agents" }).click();
      await answerDiscardQuestion(page, "Keep editing");
      expect(await about.inputValue()).toBe(typed);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Agents" }).click();
      await answerDiscardQuestion(page, "Discard");
      await page.waitForURL((url) => url.pathname === "/agents");
      expect((await requestLog()).filter((e) => e.method !== "GET")).toEqual([]);
    });
  });

  it("New with the path of an existing document says so before it is written over", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await page.getByRole("button", { name: "New", exact: true }).click();
      const dialog = page.getByRole("dialog", { name: "New document" });
      await dialog.getByLabel("File name").fill("windows");
      await dialog.getByText("windows.md already exists. Creating it replaces its text with a new revision.").waitFor();
      await dialog.getByLabel("File name").fill("windows-2");
      expect(await dialog.getByText(/already exists/).count()).toBe(0);
    });
  });
});

describe("folder uploads", () => {
  let folder: string;
  beforeAll(() => {
    folder = mkdtempSync(join(tmpdir(), "knowledge-upload-"));
    mkdirSync(join(folder, "batch", "deep"), { recursive: true });
    for (const name of ["a.md", "b.md", "c.md", "deep/d.md", "deep/e.txt"]) writeFileSync(join(folder, "batch", name), `content of ${name}\n`);
  });
  afterAll(() => rmSync(folder, { recursive: true, force: true }));

  const summary = (page: Page) => page.getByTestId("upload-summary");

  it("one failed file of five is counted and named, and the others arrive", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await injectFault({ method: "PUT", path: "/__objects/scopes/org/batch/b.md", status: 500 });
      await page.getByTestId("upload-folder").setInputFiles(join(folder, "batch"));
      await expect.poll(() => summary(page).textContent()).toBe("Uploaded 4 of 5 — 1 failed");
      expect(await page.getByTestId("upload-failure").allTextContents()).toEqual(["batch/b.md"]);
      expect(await page.getByTestId("upload-failure").getAttribute("title")).toContain("(500)");

      await treeItem(page, "deep").click();
      await treeItem(page, "e.txt").waitFor();
      const files = (await control<{ filePath: string }[]>("GET", "/__control/state/scopeFiles")) as unknown as Record<string, { filePath: string; versions: unknown[] }[]>;
      const stored = files.org.filter((d) => d.filePath.startsWith("batch/")).map((d) => d.filePath).sort();
      expect(stored).toEqual(["batch/a.md", "batch/b.md", "batch/c.md", "batch/deep/d.md", "batch/deep/e.txt"]);
      await page.getByRole("button", { name: "Dismiss upload summary" }).click();
      expect(await summary(page).count()).toBe(0);
    });
  });

  it("never has more than three uploads in flight", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await injectFault({ fault: "delay", ms: 400, method: "PUT", path: "/__objects/", times: 5 });
      await page.getByTestId("upload-folder").setInputFiles(join(folder, "batch"));
      await expect.poll(() => summary(page).textContent(), { timeout: 15_000 }).toBe("Uploaded 5 files");
      const { peak } = await control<{ peak: number }>("GET", "/__control/peak?method=PUT&path=/__objects/");
      expect(peak).toBe(3);
    });
  });
});

describe("profile", () => {
  it("a profile that fails to load twice offers no Edit, and nothing is written", async () => {
    await web.withPage({}, async (page) => {
      await injectFault({ method: "GET", path: "/org/profile", status: 503, message: "Profile service down", times: 2 });
      const before = await control<Record<string, unknown>>("GET", "/__control/state/knowledgeProfiles");
      await openKnowledge(page);
      await page.getByRole("radio", { name: "Profile" }).click();
      await page.getByRole("alert").filter({ hasText: "Profile service down" }).waitFor();
      expect(await page.getByRole("button", { name: "Edit" }).count()).toBe(0);
      expect(await page.getByText("No profile yet.").count()).toBe(0);

      const gets = (await requestLog()).filter((e) => e.path === "/org/profile");
      expect(gets.map((e) => e.method)).toEqual(["GET", "GET"]);
      expect(await control("GET", "/__control/state/knowledgeProfiles")).toEqual(before);
    });
  });

  it("saves only complete links and shows the saved profile", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await page.getByRole("radio", { name: "Profile" }).click();
      await page.getByRole("button", { name: "Edit" }).click();
      await page.getByLabel("Short description").fill("  Agents for small teams, now with docs  ");
      await page.getByRole("button", { name: "Add link" }).click();
      await page.getByRole("button", { name: "Add link" }).click();
      await page.getByLabel("Label").nth(1).fill("Intranet");
      await page.getByLabel("URL").nth(1).fill("intranet/home");
      await page.getByLabel("Label").nth(2).fill("Empty");
      await page.getByRole("button", { name: "Save profile" }).click();
      await page.getByText("Agents for small teams, now with docs").waitFor();
      const saved = (await control<Record<string, { description: string; links: unknown[] }>>("GET", "/__control/state/knowledgeProfiles")).org;
      expect(saved.description).toBe("Agents for small teams, now with docs");
      expect(saved.links).toEqual([
        { label: "Website", url: "https://zelm.example" },
        { label: "Intranet", url: "intranet/home" },
      ]);
      expect(await page.getByRole("link", { name: "Intranet" }).count()).toBe(0);
      await expect.poll(() => page.getByText("Intranet").count()).toBe(1);
    });
  });
});

describe("facts", () => {
  it("a failed add keeps the text and shows why; a retry adds the fact", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await page.getByRole("radio", { name: "Facts" }).click();
      await page.getByText("Published by an agent").waitFor();
      await injectFault({ method: "POST", path: "/org/facts", status: 500, message: "Facts are read-only right now" });
      const box = page.getByPlaceholder(/A crisp, deliberately-published statement about this org/);
      await box.fill("Payroll runs on the 25th.");
      await page.getByRole("button", { name: "Add fact" }).click();
      await page.getByRole("alert").filter({ hasText: "Facts are read-only right now" }).waitFor();
      expect(await box.inputValue()).toBe("Payroll runs on the 25th.");
      await page.getByRole("button", { name: "Add fact" }).click();
      await page.getByTestId("fact").filter({ hasText: "Payroll runs on the 25th." }).waitFor();
      expect(await box.inputValue()).toBe("");
    });
  });
});

describe("accessibility", () => {
  it("the Knowledge page passes axe in each section (screenshot kept)", async () => {
    await web.withPage({}, async (page) => {
      await openKnowledge(page);
      await treeItem(page, "expenses.md").click();
      await docView(page).getByRole("heading", { name: "Expenses", exact: true }).waitFor();
      await page.screenshot({ path: artifactPath("knowledge-docs.png"), fullPage: true });
      expect(await axeViolations(page)).toEqual([]);

      await docView(page).getByRole("button", { name: "History" }).click();
      const dialog = page.getByRole("dialog", { name: "Revision History" });
      const rows = dialog.getByTestId("revision");
      await expect.poll(() => rows.count()).toBe(2);
      await rows.nth(0).getByRole("button", { name: "Compare" }).click();
      await rows.nth(1).getByRole("button", { name: "Compare" }).click();
      await dialog.getByTestId("line-diff").waitFor();
      await page.screenshot({ path: artifactPath("knowledge-history.png") });
      expect(await axeViolations(page)).toEqual([]);
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached" });

      for (const section of ["Profile", "Facts"]) {
        await page.getByRole("radio", { name: section }).click();
        await page.getByRole("status").first().waitFor({ state: "detached" }).catch(() => undefined);
        await page.screenshot({ path: artifactPath(`knowledge-${section.toLowerCase()}.png`), fullPage: true });
        expect(await axeViolations(page)).toEqual([]);
      }
    });
  });
});
