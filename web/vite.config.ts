import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";
import { loadBuildSettings } from "./buildSettings";
import { authStandInPlugin } from "./buildPlugins";

const settings = loadBuildSettings();

// A test build swaps the hosted auth service's SDK for the in-memory stand-in
// and adds the test-only pages: the primitives gallery, the agent workspace views and the agent dialogs.
const testBuild = process.env.ZELM_TEST_BUILD === "1";
const page = (path: string) => fileURLToPath(new URL(path, import.meta.url));

export default defineConfig({
  plugins: [react(), tailwindcss(), ...(testBuild ? [authStandInPlugin()] : [])],
  define: {
    __ZELM_BUILD_SETTINGS__: JSON.stringify(settings),
  },
  build: {
    outDir: process.env.ZELM_WEB_OUT_DIR || "dist",
    emptyOutDir: true,
    // The host packs exactly one stylesheet.
    cssCodeSplit: false,
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      onwarn(warning, warn) {
        // zod's own prose comments name the pure annotation in backticks
        // ("a `@__PURE__` IIFE"); Rollup takes them for misplaced annotations
        // and drops the comments, which changes nothing in the bundle.
        if (warning.code === "INVALID_ANNOTATION" && /[\\/]node_modules[\\/]zod[\\/]/.test(warning.id ?? "")) return;
        warn(warning);
      },
      input: testBuild
        ? { index: page("./index.html"), gallery: page("./e2e/gallery/index.html"), workspace: page("./e2e/workspace/index.html"), agent: page("./e2e/agent/index.html") }
        : { index: page("./index.html") },
      output: {
        // The one stylesheet carries the page's name like the main module.
        assetFileNames: (asset) =>
          asset.names.includes("style.css") ? "assets/index-[hash][extname]" : "assets/[name]-[hash][extname]",
      },
    },
  },
});
