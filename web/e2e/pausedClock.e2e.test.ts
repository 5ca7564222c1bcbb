import { expect, it } from "vitest";
import { useWebUi } from "./harness";

const web = useWebUi();

// Whether the clock's resume lands before the next page's wipe is a race, so
// the pages take turns a few times.
it("a test that leaves the page clock paused leaves no script behind that throws in the next test's pages", async () => {
  const errors: string[] = [];
  for (let turn = 0; turn < 4; turn++) {
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await page.goto(web.origin + "/favicon.svg");
      await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1_000));
    });
    await web.withPage({}, async (page) => {
      page.on("pageerror", (e) => errors.push(e.message));
      await page.goto(web.origin + "/favicon.svg");
      await page.reload();
    });
  }
  expect(errors).toEqual([]);
});
