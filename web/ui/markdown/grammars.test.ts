// @vitest-environment node
import { readdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { refractor } from "refractor/core";
import { describe, expect, it } from "vitest";

import { GRAMMAR_ALIASES, grammarFor } from "./grammars";

describe("grammarFor", () => {
  it("loads the grammar a language names, by its name or an alias, and no other grammar", async () => {
    expect(await grammarFor("ts")).toBe("ts");
    expect(await grammarFor("TypeScript")).toBe("typescript");
    expect(refractor.highlight("const a: number = 1;", "ts").children.length).toBeGreaterThan(1);
    expect(await grammarFor("py")).toBe("py");
    // What TypeScript builds on comes with it; unrelated grammars stay unloaded.
    expect(refractor.registered("javascript")).toBe(true);
    expect(refractor.registered("rust")).toBe(false);
    expect(grammarFor("ts")).toBe(grammarFor("ts"));
  });

  it.each(["not-a-language", "constructor", "__proto__", ""])("has no grammar for %j", async (language) => {
    expect(await grammarFor(language)).toBeNull();
  });

  it("knows every alias the grammars declare", async () => {
    const lang = join(dirname(createRequire(import.meta.url).resolve("refractor/core")), "..", "lang");
    const declared: Record<string, string[]> = {};
    for (const file of readdirSync(lang).filter((name) => name.endsWith(".js"))) {
      const syntax = ((await import(`refractor/${file.replace(/\.js$/, "")}`)) as { default: { aliases: string[] } }).default;
      if (syntax.aliases.length > 0) declared[file.replace(/\.js$/, "")] = syntax.aliases;
    }
    expect(GRAMMAR_ALIASES).toEqual(declared);
  });
});
