// Accessibility check of the page as it stands: axe-core's source run in the
// page, its violations handed back by rule id and offending nodes.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";

let axeSource: string | null = null;

export interface AxeViolation {
  id: string;
  impact: string | null;
  nodes: string[];
}

/** Violations inside `selector` (the whole document without one). */
export async function axeViolations(page: Page, selector?: string): Promise<AxeViolation[]> {
  axeSource ??= readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  // Evaluated through the debugging protocol, so the page's script policy does not apply.
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(axeSource);
  return page.evaluate(async (scope) => {
    const axe = (window as unknown as { axe: { run: (ctx: unknown) => Promise<{ violations: any[] }> } }).axe;
    const { violations } = await axe.run(scope ? { include: [scope] } : document);
    return violations.map((v) => ({ id: v.id, impact: v.impact ?? null, nodes: v.nodes.map((n: any) => n.target.join(" ")) }));
  }, selector ?? null);
}
