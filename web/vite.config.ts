import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";
import { loadBuildSettings } from "./buildSettings";

const settings = loadBuildSettings();

// A test build swaps the hosted auth service's SDK for the in-memory stand-in.
const authStandIn = process.env.ZELM_AUTH_STANDIN === "memory";
const authSdk = fileURLToPath(new URL("./app/auth/sdk.tsx", import.meta.url));
const memorySdk = fileURLToPath(new URL("./app/auth/memory/sdk.tsx", import.meta.url));

// Redirects every import that resolves to one module file to another.
function swapModule(from: string, to: string): Plugin {
  return {
    name: "zelm-swap-module",
    enforce: "pre",
    async resolveId(source, importer, options) {
      const resolved = await this.resolve(source, importer, { ...options, skipSelf: true });
      return resolved?.id === from ? to : null;
    },
  };
}

export default defineConfig({
  plugins: [react(), tailwindcss(), ...(authStandIn ? [swapModule(authSdk, memorySdk)] : [])],
  define: {
    __ZELM_BUILD_SETTINGS__: JSON.stringify(settings),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // The host packs exactly one stylesheet.
    cssCodeSplit: false,
    chunkSizeWarningLimit: 4096,
  },
});
