// Render cost of a streaming reply per delta.
//   node chat/bench/run.mjs        (from web/)
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { build } from "esbuild";
import { JSDOM } from "jsdom";

const here = dirname(fileURLToPath(import.meta.url));
const out = mkdtempSync(join(tmpdir(), "zelm-chat-bench-"));
const bundle = join(out, "streaming.mjs");

await build({
  entryPoints: [join(here, "streaming.tsx")],
  outfile: bundle,
  bundle: true,
  format: "esm",
  platform: "node",
  jsx: "automatic",
  // Settings and styles mean nothing to a render in a headless DOM.
  define: { "process.env.NODE_ENV": '"production"', "import.meta.env": "{}", __ZELM_BUILD_SETTINGS__: "{}" },
  resolveExtensions: [".tsx", ".ts", ".jsx", ".js", ".mjs", ".json"],
  loader: { ".css": "empty" },
  logLevel: "warning",
});

const dom = new JSDOM("<!doctype html><html><body></body></html>", { pretendToBeVisual: true });
for (const name of ["window", "document", "navigator", "HTMLElement", "Node", "Element", "getComputedStyle", "requestAnimationFrame", "cancelAnimationFrame", "MutationObserver"]) {
  Object.defineProperty(globalThis, name, { configurable: true, writable: true, value: dom.window[name] });
}
dom.window.matchMedia ??= () => ({ matches: true, addEventListener() {}, removeEventListener() {} });

try {
  const { run } = await import(pathToFileURL(bundle).href);
  run();
} finally {
  rmSync(out, { recursive: true, force: true });
}
