import { fileURLToPath } from "node:url";
import { dirname } from "node:path";
import { describe, expect, it } from "vitest";
import { layerViolations, treeViolations } from "./importLayers";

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
    ["app composing a feature", "app/App.tsx", 'import { DesktopChatBridge } from "../chat";', false],
    ["a feature using the bottom", "billing/Page.tsx", 'import { useAuth } from "../auth";\nimport { API_URL } from "../config";', false],
    ["one feature using another", "agents/Page.tsx", 'import { useOnlineAgents } from "../chat";', false],
    ["a bottom folder using another", "api/context.tsx", 'import { useAuth } from "../auth";', false],
    ["a package import", "ui/Modal.tsx", 'import { createPortal } from "react-dom";', false],
  ])("%s", (_name, file, source, refused) => {
    expect(layerViolations(file, source).length > 0).toBe(refused);
  });
});
