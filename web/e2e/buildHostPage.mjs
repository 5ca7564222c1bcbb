// Builds a test page the desktop host packs in place of the web UI, for the
// host's end-to-end tests.
//   node e2e/buildHostPage.mjs <page-folder> <out-dir>
import { resolve } from "node:path";
import react from "@vitejs/plugin-react";
import { build } from "vite";

const [pageFolder, outDir] = process.argv.slice(2);
if (!pageFolder || !outDir) {
  console.error("usage: node e2e/buildHostPage.mjs <page-folder> <out-dir>");
  process.exit(2);
}
await build({
  configFile: false,
  root: resolve(pageFolder),
  plugins: [react()],
  // The app's build settings stay out of test pages.
  define: { __ZELM_BUILD_SETTINGS__: "{}" },
  logLevel: "warn",
  build: { outDir: resolve(outDir), emptyOutDir: true },
});
