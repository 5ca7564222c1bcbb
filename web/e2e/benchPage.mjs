// Runs a bench entry in a page of Debian's Chromium, styled with the app's own
// stylesheet, and returns what the entry's global `runBench` resolves to. The
// entry is bundled as the app is, with its on-demand modules in chunks of
// their own that the page loads when they are asked for.
import { existsSync, statSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { chromium } from "playwright-core";
import tailwindcss from "@tailwindcss/vite";
import { build as viteBuild } from "vite";

const web = join(dirname(fileURLToPath(import.meta.url)), "..");

const EXTENSIONS = [".tsx", ".ts", ".jsx", ".js", ".json"];
const isFile = (path) => existsSync(path) && statSync(path).isFile();

// The bundler's own lookup matches a file's name regardless of letter case
// and may take FileTree.tsx for "./fileTree"; a relative import is resolved
// here by the exact name, as the app's build resolves it.
const exactCase = {
  name: "exact-case",
  setup(build) {
    build.onResolve({ filter: /^\.\.?\// }, ({ path, resolveDir }) => {
      const base = join(resolveDir, path);
      const found = [base, ...EXTENSIONS.map((ext) => base + ext), ...EXTENSIONS.map((ext) => join(base, "index" + ext))].find(isFile);
      return found === undefined ? undefined : { path: found };
    });
  },
};

// A module the app build makes a worker of, with its address imported
// ("./x.ts?worker&url"): no bench runs one, so its address leads nowhere.
const workerUrls = {
  name: "worker-urls",
  setup(build) {
    build.onResolve({ filter: /\?worker&url$/ }, ({ path }) => ({ path, namespace: "worker-url" }));
    build.onLoad({ filter: /.*/, namespace: "worker-url" }, () => ({ contents: 'export default "about:blank";', loader: "js" }));
  },
};

/**
 * The main thread's longest task in a trace: its own time on the processor,
 * and from start to end; and the processor time of all its tasks together.
 */
function longestMainThreadTask(trace) {
  const events = trace.traceEvents ?? trace;
  const main = new Set(events.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args.name === "CrRendererMain").map((e) => `${e.pid}:${e.tid}`));
  let cpu = 0;
  let wall = 0;
  let total = 0;
  for (const e of events) {
    if (e.name !== "RunTask" || e.ph !== "X" || !main.has(`${e.pid}:${e.tid}`)) continue;
    cpu = Math.max(cpu, (e.tdur ?? e.dur) / 1000);
    wall = Math.max(wall, e.dur / 1000);
    total += (e.tdur ?? e.dur) / 1000;
  }
  return { cpu, wall, total };
}

/**
 * @param {string} entry absolute path of the bench's .tsx entry
 * @param {unknown} [options] handed to the entry's `runBench`
 */
export async function runBenchInChromium(entry, options) {
  const bundled = await build({
    entryPoints: { bench: entry },
    outdir: "/bench",
    write: false,
    bundle: true,
    splitting: true,
    format: "esm",
    platform: "browser",
    target: "es2022",
    jsx: "automatic",
    define: { "process.env.NODE_ENV": '"production"', "import.meta.env": "{}", __ZELM_BUILD_SETTINGS__: "{}" },
    loader: { ".css": "empty" },
    // "./theme" is a folder next to theme.css; the stylesheet comes separately.
    resolveExtensions: EXTENSIONS,
    plugins: [workerUrls, exactCase],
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
    const scripts = new Map(bundled.outputFiles.map((file) => [file.path.slice("/bench".length), file.text]));
    const origin = "http://bench.invalid";
    // Nothing in a bench may leave the machine: the page and its modules are served from memory.
    await page.route("**/*", (route) => {
      const url = new URL(route.request().url());
      if (url.origin !== origin) return route.abort();
      if (url.pathname === "/") return route.fulfill({ contentType: "text/html", body: "<!doctype html><html><body></body></html>" });
      const script = scripts.get(url.pathname);
      return script === undefined ? route.abort() : route.fulfill({ contentType: "text/javascript", body: script });
    });
    // The page traces a stretch of its own work: `await benchTracing("start")`,
    // then `await benchTracing("stop")` answers with its longest main-thread task
    // and the processor time of all of them.
    await page.exposeFunction("benchTracing", async (action) => {
      if (action === "start") return void (await browser.startTracing(page, { categories: ["toplevel", "disabled-by-default-devtools.timeline"] }));
      return longestMainThreadTask(JSON.parse((await browser.stopTracing()).toString()));
    });
    await page.goto(`${origin}/`);
    await page.addStyleTag({ content: stylesheet });
    await page.addScriptTag({ url: "/bench.js", type: "module" });
    await page.waitForFunction(() => typeof globalThis.runBench === "function");
    return await page.evaluate((given) => globalThis.runBench(given), options);
  } finally {
    await browser.close();
  }
}
