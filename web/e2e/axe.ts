// Accessibility checks in the real browser with axe-core.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";

let axeSource: string | null = null;

export interface AxeViolation {
  id: string;
  impact: string | null;
  nodes: { target: string[] }[];
}

/**
 * Runs axe-core on the page as it stands. The source is evaluated rather
 * than added as a script tag, so the page's content security policy does not
 * stop it. `context` is axe's context (a selector list); the whole document
 * without one.
 */
export async function runAxe(page: Page, options: object = {}, context?: unknown): Promise<AxeViolation[]> {
  axeSource ??= readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  await page.evaluate(axeSource);
  return page.evaluate(
    async ({ options, context }) => {
      type Run = (context: unknown, options: object) => Promise<{ violations: AxeViolation[] }>;
      const axe = (window as unknown as { axe: { run: Run } }).axe;
      return (await axe.run(context ?? document, options)).violations;
    },
    { options, context },
  );
}

export interface AxeFinding {
  rule: string;
  impact: string;
  targets: string[];
}

/**
 * The critical and serious findings. Colour contrast is judged by the design
 * tokens, which are set on purpose; it is left out.
 */
export async function axeFindings(page: Page): Promise<AxeFinding[]> {
  const violations = await runAxe(page, { resultTypes: ["violations"], rules: { "color-contrast": { enabled: false } } });
  return violations
    .filter((v) => v.impact === "critical" || v.impact === "serious")
    .map((v) => ({ rule: v.id, impact: v.impact ?? "", targets: v.nodes.map((n) => n.target.join(" ")) }));
}

/** Every WCAG 2.1 A and AA rule axe-core finds broken, as "rule: targets" lines. */
export async function axeViolations(page: Page): Promise<string[]> {
  const violations = await runAxe(page, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } });
  return violations.map((v) => `${v.id}: ${v.nodes.map((n) => JSON.stringify(n.target)).join(", ")}`);
}
