import type { Locator } from "playwright-core";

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
