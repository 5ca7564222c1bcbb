import { availableParallelism } from "node:os";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { loadBuildSettings } from "./buildSettings";
import { authStandInPlugin } from "./buildPlugins";
import { TEST_WAIT_MS } from "./testWaits";

// Test files that replace what a page keeps fixed, such as window.location.
// The vm pool runs a file with the DOM's own window as its global, where those
// stay fixed; these run where the DOM is copied onto a thread's global.
const OWN_REALM = [
  // Stands a recording reload in for window.location.
  "app/ErrorFallback.test.tsx",
];

export default defineConfig({
  // Unit tests run against the in-memory auth service, never the hosted one.
  plugins: [react(), authStandInPlugin()],
  define: {
    __ZELM_BUILD_SETTINGS__: JSON.stringify(loadBuildSettings()),
  },
  test: {
    // A file that needs no DOM starts with `// @vitest-environment node` and
    // is spared building one, which costs more than most such files' tests.
    environment: "jsdom",
    exclude: ["**/node_modules/**", "dist/**", "**/*.e2e.test.ts"],
    setupFiles: ["./vitest.setup.ts"],
    // The default keeps one core for the main process, which on two cores
    // leaves one of them mostly idle once the modules are transformed.
    maxWorkers: Math.max(2, availableParallelism() - 1),
    // Some unit tests talk to loopback services; a busy machine slows them.
    // A test may wait several times, each up to the shared figure.
    testTimeout: 4 * TEST_WAIT_MS,
    // Hooks start and reset those services and wait on the same busy machine.
    hookTimeout: 4 * TEST_WAIT_MS,
    expect: { poll: { timeout: TEST_WAIT_MS } },
    // What a file's context leaves behind is not all freed, so a vm worker
    // grows from file to file; past this heap it is replaced by a fresh one.
    vmMemoryLimit: "400MB",
    projects: [
      {
        extends: true,
        test: {
          name: "unit",
          include: ["**/*.test.{ts,tsx}"],
          // Added to the shared exclusions above, not in place of them.
          exclude: OWN_REALM,
          // A worker lives on from file to file with jsdom and the runner
          // loaded once, and gives each file a fresh context with its own DOM
          // and modules; a thread per file loaded them all again, which cost
          // more than most files' tests.
          pool: "vmThreads",
        },
      },
      // A worker thread of its own per file, its DOM copied onto its global.
      { extends: true, test: { name: "unit-own-realm", include: OWN_REALM, pool: "threads" } },
    ],
  },
});
