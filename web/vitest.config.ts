import { availableParallelism } from "node:os";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { loadBuildSettings } from "./buildSettings";
import { authStandInPlugin } from "./buildPlugins";
import { TEST_WAIT_MS } from "./testWaits";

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
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["**/node_modules/**", "dist/**", "**/*.e2e.test.ts"],
    setupFiles: ["./vitest.setup.ts"],
    // Worker threads start in a fraction of a child process's time, and each
    // file still gets a fresh one with its own DOM and modules.
    pool: "threads",
    // The default keeps one core for the main process, which on two cores
    // leaves one of them mostly idle once the modules are transformed.
    maxWorkers: Math.max(2, availableParallelism() - 1),
    // Some unit tests talk to loopback services; a busy machine slows them.
    // A test may wait several times, each up to the shared figure.
    testTimeout: 4 * TEST_WAIT_MS,
    expect: { poll: { timeout: TEST_WAIT_MS } },
  },
});
