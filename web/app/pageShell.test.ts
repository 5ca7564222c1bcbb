import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterEach, describe, expect, it } from "vitest";

const html = readFileSync(resolve(import.meta.dirname, "../index.html"), "utf8");
const inlineScripts = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);

function runBootstrap(stored: string | null | Error, systemDark: boolean) {
  const storage = {
    getItem: () => {
      if (stored instanceof Error) throw stored;
      return stored;
    },
  };
  const media = () => ({ matches: systemDark });
  document.documentElement.removeAttribute("data-theme");
  new Function("localStorage", "window", inlineScripts[0])(storage, { matchMedia: media });
  return document.documentElement.getAttribute("data-theme");
}

afterEach(() => document.documentElement.removeAttribute("data-theme"));

describe("the page", () => {
  it("holds exactly one inline script, the theme bootstrap", () => {
    expect(inlineScripts).toHaveLength(1);
    expect(inlineScripts[0]).toContain('"zelm-theme"');
  });

  it("declares language, title, viewport and icons", () => {
    expect(html).toContain('<html lang="en">');
    expect(html).toContain("<title>Zelm</title>");
    expect(html).toContain('content="width=device-width, initial-scale=1.0"');
    for (const icon of ['href="/favicon.svg"', 'href="/favicon.png"', 'href="/favicon.ico" sizes="any"']) {
      expect(html).toContain(icon);
    }
    expect(html).toContain('<div id="root"></div>');
  });

  it.each<[string | null | Error, boolean, string | null]>([
    ["dark", false, "dark"],
    ["light", true, "light"],
    ["system", true, "dark"],
    ["system", false, "light"],
    [null, true, "dark"],
    [null, false, "light"],
    ["sepia", false, "sepia"],
    [new Error("storage disabled"), true, null],
  ])("bootstrap with stored %s and a dark system %s sets %s", (stored, systemDark, expected) => {
    expect(runBootstrap(stored, systemDark)).toBe(expected);
  });
});
