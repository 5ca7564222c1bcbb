// The Knowledge page's writing buttons double-clicked in Chromium against the
// platform stand-in.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { signIn, usePlatformStandIn, useWebUi } from "../../e2e";
import { atEachGap, requestsOfDoublePress, type WritingButton } from "../../e2e/doublePress";

const web = useWebUi();
const standIn = usePlatformStandIn();

const docView = (page: Page) => page.getByTestId("knowledge-doc");

async function openDoc(page: Page) {
  await page.getByRole("list", { name: "Files" }).getByRole("button", { name: "onboarding.md", exact: true }).click();
  await docView(page).getByRole("heading", { name: "Onboarding", exact: true }).waitFor();
  return docView(page);
}

async function openSection(page: Page, section: "Profile" | "Facts") {
  await page.getByRole("radio", { name: section }).click();
  if (section === "Facts") await page.getByText("Published by an agent").waitFor();
}

const fact = (page: Page) => page.getByTestId("fact").filter({ hasText: "The fiscal year ends on 30 June." });

const WRITING_BUTTONS: WritingButton[] = [
  [
    "Save of a document",
    "POST",
    "/org/files",
    async (page) => {
      const doc = await openDoc(page);
      await doc.getByRole("button", { name: "Edit" }).click();
      await doc.getByLabel("Contents of onboarding.md").fill("# Onboarding\n\nBring a laptop.\n");
      return doc.getByRole("button", { name: "Save" });
    },
  ],
  [
    "Confirm delete of a document",
    "DELETE",
    "/org/files/",
    async (page) => {
      const doc = await openDoc(page);
      await doc.getByRole("button", { name: "Delete document" }).click();
      return doc.getByRole("button", { name: "Confirm delete" });
    },
  ],
  [
    "Create of a new document",
    "POST",
    "/org/files",
    async (page) => {
      await page.getByRole("button", { name: "New", exact: true }).click();
      const dialog = page.getByRole("dialog", { name: "New document" });
      await dialog.getByLabel("File name").fill("notes");
      await dialog.getByLabel("Content (markdown)").fill("# Notes\n");
      return dialog.getByRole("button", { name: "Create" });
    },
  ],
  [
    "Add fact",
    "POST",
    "/org/facts",
    async (page) => {
      await openSection(page, "Facts");
      await page.getByPlaceholder(/A crisp, deliberately-published statement about this org/).fill("Payroll runs on the 25th.");
      return page.getByRole("button", { name: "Add fact" });
    },
  ],
  [
    "Save of a fact",
    "PUT",
    "/org/facts/",
    async (page) => {
      await openSection(page, "Facts");
      await fact(page).getByRole("button", { name: "Edit fact" }).click();
      await page.getByLabel("Fact text").fill("The fiscal year ends on 31 July.");
      return page.getByTestId("fact").getByRole("button", { name: "Save" });
    },
  ],
  [
    "Confirm delete of a fact",
    "DELETE",
    "/org/facts/",
    async (page) => {
      await openSection(page, "Facts");
      await fact(page).getByRole("button", { name: "Delete fact" }).click();
      return fact(page).getByRole("button", { name: "Confirm delete" });
    },
  ],
  [
    "Save profile",
    "PUT",
    "/org/profile",
    async (page) => {
      await openSection(page, "Profile");
      await page.getByRole("button", { name: "Edit" }).click();
      await page.getByLabel("Short description").fill("Agents for small teams, now with docs");
      return page.getByRole("button", { name: "Save profile" });
    },
  ],
];

describe("a double press of a knowledge writing button", () => {
  it.each(atEachGap(WRITING_BUTTONS))(
    "%s pressed twice %i ms apart sends one request",
    async (_, gap, method, path, reach) => {
      await web.withPage({}, async (page) => {
        await signIn(page, web.origin);
        await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Knowledge" }).click();
        await page.getByRole("heading", { level: 1, name: "Knowledge" }).waitFor();
        const target = await reach(page);
        expect(await requestsOfDoublePress(standIn.platform, target, gap, method, path)).toBe(1);
      });
    },
  );
});
