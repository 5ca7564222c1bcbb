// @vitest-environment node
import { fileURLToPath } from "node:url";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { describe, expect, it } from "vitest";
import { layerViolations, sourceFiles, treeViolations } from "./importLayers";

describe("import layers", () => {
  it("holds across the web UI", () => {
    expect(treeViolations(dirname(fileURLToPath(import.meta.url)))).toEqual([]);
  });

  it.each([
    ["a feature reaching into app", "chat/ui/View.tsx", 'import { x } from "../../app/config";', true],
    ["api reaching into a feature", "api/query/Watcher.tsx", 'import { r } from "../../chat/registry";', true],
    ["ui reaching into a feature by re-export", "ui/index.ts", 'export { Bubble } from "../chat/ui";', true],
    ["auth reaching into app", "auth/index.ts", 'export { AuthProvider } from "../app/boot/AuthProvider";', true],
    ["config loaded lazily from a feature", "config/index.ts", 'const m = await import("../billing");', true],
    ["a test mocking an app module", "native/oauth.test.ts", 'vi.mock("../app/auth", () => ({}));', true],
    ["a test mocking an app module late", "native/oauth.test.ts", 'vi.doMock("../app/auth", () => ({}));', true],
    ["a test reading the real app module", "api/hooks.test.ts", 'const real = await vi.importActual<typeof import("../b")>("../app/routes");', true],
    ["a feature loaded by a template literal", "ui/lazy.ts", "const page = await import(`../billing/${name}`);", true],
    ["a feature named from the web root", "native/bridge.ts", 'import { Chat } from "/chat/ui";', true],
    ["a script reaching into app", "chat/bench/run.mjs", 'import { boot } from "../../app/boot/boot";', true],
    ["the web root naming a bottom folder", "agents/Page.tsx", 'import { Button } from "/ui";', false],
    ["app composing a feature", "app/App.tsx", 'import { DesktopChatBridge } from "../chat";', false],
    ["a feature using the bottom", "billing/Page.tsx", 'import { useAuth } from "../auth";\nimport { API_URL } from "../config";', false],
    ["one feature using another", "agents/Page.tsx", 'import { useOnlineAgents } from "../chat";', false],
    ["a bottom folder using another", "api/context.tsx", 'import { useAuth } from "../auth";', false],
    ["a package import", "ui/Modal.tsx", 'import { createPortal } from "react-dom";', false],
  ])("%s", (_name, file, source, refused) => {
    expect(layerViolations(file, source).length > 0).toBe(refused);
  });

  it("reads JavaScript sources as well as TypeScript, outside installed packages", () => {
    const root = mkdtempSync(join(tmpdir(), "layers-"));
    try {
      for (const file of ["chat/a.ts", "chat/b.tsx", "chat/c.js", "chat/d.mjs", "chat/e.css", "node_modules/x/f.js"]) {
        mkdirSync(join(root, dirname(file)), { recursive: true });
        writeFileSync(join(root, file), "");
      }
      expect(sourceFiles(root).sort()).toEqual(["chat/a.ts", "chat/b.tsx", "chat/c.js", "chat/d.mjs"]);
    } finally {
      rmSync(root, { recursive: true, force: true });
    }
  });
});
