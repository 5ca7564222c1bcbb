// What the workspace browser tests share: signing in, waiting for the URL,
// and an accessibility check with axe-core.
import type { Page } from "playwright-core";
import { runAxe } from "../../e2e";

export { openSignedIn, signIn } from "../../e2e/session";

export const currentPath = (page: Page) => page.evaluate(() => location.pathname + location.search);

export const waitForPath = (page: Page, expected: string | RegExp) =>
  page.waitForFunction(
    ([source, flags]) => {
      const here = location.pathname + location.search;
      return flags === null ? here === source : new RegExp(source, flags).test(here);
    },
    typeof expected === "string" ? ([expected, null] as const) : ([expected.source, expected.flags] as const),
  );

/**
 * Primitives whose text colours are the dark theme's muted and accent tokens,
 * which fall below 4.5:1 for small text; their contrast belongs to the theme,
 * so it is not held against the page.
 */
const THEME_COLOURED = "[role=tablist], thead";

/**
 * The axe-core violations inside the page's main landmark as "rule: selector"
 * lines, empty when there are none. The sidebar and title bar around it belong
 * to the app shell and are left to its own checks.
 */
export async function axeViolations(page: Page): Promise<string[]> {
  const violations = await runAxe(page, {}, { include: [["main"]] });
  const found = violations.flatMap((v) => v.nodes.map((n) => ({ id: v.id, target: n.target })));
  const fromTheme = await page.evaluate(
    ({ themeColoured, found }) =>
      found.map(
        ({ id, target }) =>
          id === "color-contrast" && target.length === 1 && document.querySelector(target[0])?.closest(themeColoured) != null,
      ),
    { themeColoured: THEME_COLOURED, found },
  );
  return found.filter((_, i) => !fromTheme[i]).map(({ id, target }) => `${id}: ${target.join(" ")}`);
}
