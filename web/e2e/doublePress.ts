import type { Locator, Page } from "playwright-core";
import type { FakePlatform } from "../../tools/fake-platform/index.js";

/** The gaps between the two clicks of a human double click the writing buttons must absorb, in ms. */
export const DOUBLE_PRESS_GAPS_MS = [0, 15, 40] as const;

/**
 * Two real mouse clicks on the middle of `target`, `gapMs` apart. The second
 * lands on the same spot even if the first already re-rendered the button,
 * the way a user's second click does.
 */
export async function pressTwice(target: Locator, gapMs: number): Promise<void> {
  const page = target.page();
  // Waits, without clicking, until the button is enabled and has stopped moving.
  await target.click({ trial: true });
  const box = await target.boundingBox();
  if (!box) throw new Error("the button to press is not on screen");
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.click(x, y);
  if (gapMs > 0) await page.waitForTimeout(gapMs);
  await page.mouse.click(x, y);
}

/** A writing button: its name, the request it sends (`path` a prefix), and how to bring it on screen. */
export type WritingButton = [button: string, method: string, path: string, reach: (page: Page) => Promise<Locator>];

/** Each button once for every gap, as the rows of a table: [button, gap, method, path, reach]. */
export const atEachGap = (buttons: readonly WritingButton[]) =>
  buttons.flatMap(([button, method, path, reach]) => DOUBLE_PRESS_GAPS_MS.map((gap) => [button, gap, method, path, reach] as const));

/**
 * Presses `target` twice `gapMs` apart while the platform holds the answer to
 * the request it sends, and returns how many requests of `method` to `path`
 * (a prefix) reached the platform by the time that answer came back.
 */
export async function requestsOfDoublePress(platform: FakePlatform, target: Locator, gapMs: number, method: string, path: string): Promise<number> {
  const page = target.page();
  const matches = (m: string, p: string) => m === method && p.startsWith(path);
  // Held far longer than a double click lasts, so a second request would leave
  // while the first is still out and reach the log before its answer.
  platform.faults.add({ fault: "delay", ms: 1_500, method, path });
  platform.log.clear();
  const answered = page.waitForResponse((r) => matches(r.request().method(), new URL(r.url()).pathname));
  await Promise.all([answered, pressTwice(target, gapMs)]);
  return platform.log.entries.filter((e) => matches(e.method, e.path)).length;
}
