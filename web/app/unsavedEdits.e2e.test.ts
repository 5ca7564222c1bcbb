// Every way out of the app that would take an unsaved edit with it asks first:
// Keep editing keeps the text as it was typed and writes nothing; Discard goes
// on. The page runs as in the host (a fake one), which forwards deep links and
// asks the page before its window closes or the program quits.
import { describe, expect, it } from "vitest";
import type { Dialog, Locator, Page } from "playwright-core";
import { answerDiscardQuestion, discardQuestion, openSignedIn, runAxe, signIn, typeAtEnd, usePlatformStandIn, useWebUi } from "../e2e";
import { currentPath, waitForPath } from "../workspace/testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

const ATLAS = "/agents/agt_atlas7k2m";
const sidebar = (page: Page) => page.getByRole("navigation", { name: "Main" });
const accountButton = (page: Page, name: RegExp) => page.getByRole("button", { name });
const editor = (page: Page) => page.getByLabel("Contents of expenses.md");
const emitFromHost = (page: Page, event: string, payload: string) =>
  page.evaluate(([e, p]) => window.__ZELM_FAKE_HOST__!.emit(e, p, "main"), [event, payload] as const);
const hostCalls = (page: Page, cmd: string) => page.evaluate((c) => window.__ZELM_FAKE_HOST__!.callsOf(c), cmd);
const writes = () => standIn.platform.log.entries.filter((e) => e.method !== "GET" && e.path.includes("knowledge"));

async function toKnowledge(page: Page) {
  await sidebar(page).getByRole("link", { name: "Knowledge" }).click();
  await page.getByRole("heading", { level: 1, name: "Knowledge" }).waitFor();
}

/** Opens expenses.md for editing and types into it; gives the text the editor then holds. */
async function typeIntoDocument(page: Page): Promise<string> {
  await toKnowledge(page);
  await page.getByRole("list", { name: "Files" }).getByRole("button", { name: "expenses.md", exact: true }).click();
  await page.getByTestId("knowledge-doc").getByRole("button", { name: "Edit" }).click();
  return typeAtEnd(editor(page), "\nA line typed, not saved.");
}

const hasFocus = (target: Locator) => target.evaluate((el) => el === document.activeElement);

interface WayOut {
  /** Signs in and opens what the way out leads from; the edit is made after it. */
  start?: (page: Page) => Promise<void>;
  leave: (page: Page) => Promise<void>;
  /** What has the focus once the user kept editing: what was pressed to leave. */
  focus: (page: Page) => Locator;
  /** Discard went on with it. */
  wentOn: (page: Page) => Promise<unknown>;
}

const typingFocus = editor;

const WAYS_OUT: [string, WayOut][] = [
  [
    "the account menu's Sign out",
    {
      leave: async (page) => {
        await accountButton(page, /Ada Lovelace/).click();
        await page.getByRole("menuitem", { name: "Sign out" }).click();
      },
      focus: (page) => accountButton(page, /Ada Lovelace/),
      wentOn: (page) => page.getByRole("form", { name: "Sign in" }).waitFor(),
    },
  ],
  [
    "a switch to another account",
    {
      start: async (page) => {
        await signIn(page, web.origin, "grace@example.test");
        await accountButton(page, /Grace Hopper/).click();
        await page.getByRole("menuitem", { name: "Add another account" }).click();
        await page.getByLabel("Email address").fill("ada@example.test");
        await page.getByLabel("Password").fill("password");
        await page.getByRole("button", { name: "Continue" }).click();
        await accountButton(page, /Ada Lovelace/).waitFor();
      },
      leave: async (page) => {
        await accountButton(page, /Ada Lovelace/).click();
        await page.getByRole("menuitemradio", { name: /Grace Hopper/ }).click();
      },
      focus: (page) => accountButton(page, /Ada Lovelace/),
      wentOn: (page) => accountButton(page, /Grace Hopper/).waitFor(),
    },
  ],
  [
    "a deep link to an agent",
    {
      leave: (page) => emitFromHost(page, "deep-link", "zelm://agent/agt_atlas7k2m"),
      focus: typingFocus,
      wentOn: (page) => waitForPath(page, ATLAS),
    },
  ],
  [
    "Back after a deep link",
    {
      start: async (page) => {
        await signIn(page, web.origin);
        await emitFromHost(page, "deep-link", "zelm://agent/agt_atlas7k2m");
        await waitForPath(page, ATLAS);
        await page.getByRole("heading", { name: "Atlas", level: 1 }).waitFor();
      },
      leave: (page) => page.goBack().then(() => undefined),
      focus: typingFocus,
      wentOn: (page) => waitForPath(page, ATLAS),
    },
  ],
  [
    "the Knowledge page's Profile section",
    {
      leave: (page) => page.getByRole("radio", { name: "Profile" }).click(),
      focus: (page) => page.getByRole("radio", { name: "Profile" }),
      wentOn: (page) => page.getByRole("heading", { name: "Profile", exact: true }).waitFor(),
    },
  ],
  [
    "the reload key",
    {
      leave: (page) => editor(page).press("Control+r"),
      focus: typingFocus,
      wentOn: (page) => page.waitForFunction(() => !("unsavedMark" in window)),
    },
  ],
  [
    "the window's close in the host",
    {
      leave: (page) => emitFromHost(page, "close-requested", "close"),
      focus: typingFocus,
      wentOn: async (page) => expect.poll(() => hostCalls(page, "plugin:window|close")).toEqual([{ label: "main" }]),
    },
  ],
  [
    "the tray's Quit in the host",
    {
      leave: (page) => emitFromHost(page, "close-requested", "quit"),
      focus: typingFocus,
      wentOn: async (page) => expect.poll(() => hostCalls(page, "plugin:process|exit")).toEqual([{ code: 0 }]),
    },
  ],
];

describe("an unsaved edit is asked about before it is taken away", () => {
  it.each(WAYS_OUT)("%s: Keep editing keeps the text and writes nothing; Discard goes on", async (_name, way) => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await (way.start ?? ((p: Page) => signIn(p, web.origin)))(page);
      const typed = await typeIntoDocument(page);
      // Gone with the page when it reloads.
      await page.evaluate(() => Object.assign(window, { unsavedMark: true }));

      await way.leave(page);
      await discardQuestion(page).waitFor();
      expect((await runAxe(page, {}, { include: [["[role=dialog]"]] })).map((v) => v.id)).toEqual([]);
      await answerDiscardQuestion(page, "Keep editing");
      expect(await editor(page).inputValue()).toBe(typed);
      expect(await currentPath(page)).toBe("/knowledge");
      await expect.poll(() => hasFocus(way.focus(page))).toBe(true);
      expect(await hostCalls(page, "plugin:window|close")).toEqual([]);
      expect(await hostCalls(page, "plugin:process|exit")).toEqual([]);

      await way.leave(page);
      await answerDiscardQuestion(page, "Discard");
      await way.wentOn(page);
      expect(writes()).toEqual([]);
    });
  });

  it("an agent file's edit is held the same way: a deep link, the reload key and the window's close each ask first", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openSignedIn(page, web.origin, ATLAS, undefined, { "zelm-desktop:agent-info-panel": "true" });
      await page.getByRole("button", { name: "Browse Files", exact: true }).click();
      const files = page.getByRole("dialog", { name: "Files" });
      await files.getByText("SOUL.md").click();
      await files.getByRole("button", { name: "Edit" }).click();
      const fileEditor = files.getByLabel("Contents of SOUL.md");
      const typed = await typeAtEnd(fileEditor, "Careful.");

      const ways = [
        () => emitFromHost(page, "deep-link", "zelm://agent/agt_harbor2w"),
        () => fileEditor.press("Control+r"),
        () => emitFromHost(page, "close-requested", "close"),
      ];
      for (const leave of ways) {
        await leave();
        await answerDiscardQuestion(page, "Keep editing");
        expect(await fileEditor.inputValue()).toBe(typed);
        expect(await currentPath(page)).toBe(ATLAS);
      }
      await emitFromHost(page, "close-requested", "close");
      await answerDiscardQuestion(page, "Discard");
      await expect.poll(() => hostCalls(page, "plugin:window|close")).toEqual([{ label: "main" }]);
      expect(standIn.platform.log.entries.filter((e) => e.method !== "GET" && e.path.includes("files"))).toEqual([]);
    });
  });

  it("in a browser, a reload or a closed tab is asked about by the browser, and the text stays while the user stays", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      const typed = await typeIntoDocument(page);
      const asked: string[] = [];
      // Counted once the page has told the browser its answer. Until then the
      // browser still waits on the reload's question: a close sent meanwhile
      // joins that question and is never asked. The page runs a script only
      // after its question has ended, and tells the browser the answer first.
      const stay = (dialog: Dialog) => {
        void dialog
          .dismiss()
          .then(() => page.evaluate(() => undefined))
          .then(() => asked.push(dialog.type()));
      };
      page.on("dialog", stay);
      // Dismissed, the reload never ends; the page's end settles it.
      void page.reload().catch(() => undefined);
      await expect.poll(() => asked).toEqual(["beforeunload"]);
      await page.close({ runBeforeUnload: true });
      await expect.poll(() => asked).toEqual(["beforeunload", "beforeunload"]);
      expect(page.isClosed()).toBe(false);
      expect(await editor(page).inputValue()).toBe(typed);

      // Once the edit is let go, nothing holds the page.
      page.off("dialog", stay);
      await page.getByTestId("knowledge-doc").getByRole("button", { name: "Cancel" }).click();
      await page.reload();
      await page.getByRole("heading", { level: 1, name: "Knowledge" }).waitFor();
      expect(writes()).toEqual([]);
    });
  });
});
