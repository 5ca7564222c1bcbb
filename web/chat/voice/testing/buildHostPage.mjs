// Builds the voice host test page into the folder given as the only argument.
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { build } from "vite";

const outDir = process.argv[2];
if (!outDir) {
  console.error("usage: node buildHostPage.mjs <out-dir>");
  process.exit(2);
}
await build({
  configFile: false,
  root: fileURLToPath(new URL("./hostPage/", import.meta.url)),
  plugins: [react()],
  logLevel: "warn",
  build: { outDir, emptyOutDir: true },
});
