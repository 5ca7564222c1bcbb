import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createHash } from "node:crypto";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { runViteBuild, untilMarked } from "./e2e";

// The shipped build, made with the shared settings file and nothing else.
// The full browser test run makes it once beside the tests (e2e/runShards.mjs),
// names it in ZELM_RELEASE_DIST and marks it done in ZELM_RELEASE_READY; this
// file alone makes its own.
let dist: string;
let made: string | undefined;
beforeAll(async () => {
  const given = process.env.ZELM_RELEASE_DIST;
  if (given) {
    const ready = process.env.ZELM_RELEASE_READY;
    if (ready) await untilMarked(ready, "the release build");
    dist = given;
    return;
  }
  made = mkdtempSync(join(tmpdir(), "zelm-web-release-"));
  dist = join(made, "dist");
  await runViteBuild({ ZELM_WEB_OUT_DIR: dist, ZELM_TEST_BUILD: "", ZELM_BUILD_SETTINGS_OVERLAY: "" });
});
afterAll(() => {
  if (made) rmSync(made, { recursive: true, force: true });
});

const files = (dir: string): string[] =>
  readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory() ? files(join(dir, e.name)) : [join(dir, e.name)]));

describe("release build", () => {
  it("contains no secret key of the auth or payment service", () => {
    for (const file of files(dist)) {
      const text = readFileSync(file, "latin1");
      expect(text.includes("sk_test_"), file).toBe(false);
      expect(text.includes("sk_live_"), file).toBe(false);
    }
  });

  it("holds neither stand-in: no loopback endpoint and no in-memory sign-in or its accounts", () => {
    for (const file of files(dist)) {
      const text = readFileSync(file, "latin1");
      for (const marker of ["http://127.0.0.1", "ws://127.0.0.1", "zelm-auth-standin", "example.test", "Demo accounts"]) {
        expect(text.includes(marker), `${marker} in ${file}`).toBe(false);
      }
    }
  });

  it("keeps the packed layout: one page, one stylesheet, the main module and the on-demand modules", () => {
    const assets = readdirSync(join(dist, "assets"));
    expect(assets.filter((a) => a.endsWith(".css"))).toEqual([expect.stringMatching(/^index-.*\.css$/)]);
    expect(assets.filter((a) => /^index-.*\.js$/.test(a))).toHaveLength(1);
    expect(assets.some((a) => a.startsWith("clerkHost-"))).toBe(true);
    expect(assets.some((a) => a.startsWith("http-"))).toBe(true);
    // The voice capture processor is a module of its own, loaded from the app's origin.
    expect(assets.some((a) => /^captureProcessor-.*\.js$/.test(a))).toBe(true);
    for (const icon of ["favicon.svg", "favicon.png", "favicon.ico"]) expect(readdirSync(dist)).toContain(icon);
  });

  it("loads the code highlighter's grammars a language at a time: no module holds more than a language and what it builds on", () => {
    // Every grammar declares its aliases, so the declarations count the grammars a module holds.
    const grammars = readdirSync(join(dist, "assets"))
      .filter((asset) => asset.endsWith(".js"))
      .map((asset) => readFileSync(join(dist, "assets", asset), "utf8").match(/\.aliases=\[/g)?.length ?? 0);
    expect(grammars.filter((count) => count > 0).length).toBeGreaterThan(100);
    expect(Math.max(...grammars)).toBeLessThanOrEqual(8);
  });

  it("carries the theme bootstrap byte for byte, so its CSP hash is stable", () => {
    const source = readFileSync(join(__dirname, "index.html"), "utf8");
    const built = readFileSync(join(dist, "index.html"), "utf8");
    const inline = (html: string) => [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
    expect(inline(built)).toEqual(inline(source));
    const hash = createHash("sha256").update(inline(built)[0], "utf8").digest("base64");
    expect(hash).toMatch(/^[A-Za-z0-9+/]{43}=$/);
  });
});
