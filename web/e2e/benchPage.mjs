// Runs a bench entry in a page of Debian's Chromium, styled with the app's own
// stylesheet, and returns what the entry's global `runBench` resolves to.
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { chromium } from "playwright-core";
import tailwindcss from "@tailwindcss/vite";
import { build as viteBuild } from "vite";

const web = join(dirname(fileURLToPath(import.meta.url)), "..");

/** @param {string} entry absolute path of the bench's .tsx entry */
export async function runBenchInChromium(entry) {
  const bundled = await build({
    entryPoints: [entry],
    write: false,
    bundle: true,
    format: "iife",
    platform: "browser",
    target: "es2022",
    jsx: "automatic",
    define: { "process.env.NODE_ENV": '"production"', "import.meta.env": "{}", __ZELM_BUILD_SETTINGS__: "{}" },
    loader: { ".css": "empty" },
    // "./theme" is a folder next to theme.css; the stylesheet comes separately.
    resolveExtensions: [".tsx", ".ts", ".jsx", ".js", ".json"],
    logLevel: "warning",
  });

  // Built as the app build builds it: layout is much of what a page costs,
  // and an unstyled page lays out something else.
  const styled = await viteBuild({
    root: web,
    configFile: false,
    logLevel: "warn",
    plugins: [tailwindcss()],
    build: { write: false, rollupOptions: { input: join(web, "ui/theme.css") } },
  });
  const stylesheet = (Array.isArray(styled) ? styled[0] : styled).output.find((file) => file.fileName.endsWith(".css")).source;

  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    // Nothing in a bench may leave the machine.
    await page.route("**/*", (route) => route.abort());
    await page.setContent("<!doctype html><html><body></body></html>");
    await page.addStyleTag({ content: stylesheet });
    await page.addScriptTag({ content: bundled.outputFiles[0].text });
    return await page.evaluate(() => globalThis.runBench());
  } finally {
    await browser.close();
  }
}
