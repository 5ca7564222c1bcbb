// The web UI's layers, from the top: `app` composes the features; the
// features build on the bottom folders; the bottom folders know nothing above
// them. An import that points upwards ties a lower layer to a higher one and
// is refused by `importLayers.test.ts`.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, normalize, relative, sep } from "node:path";

export const APP = "app";
export const FEATURES = ["agents", "billing", "chat", "workspace"] as const;
export const BOTTOM = ["api", "auth", "config", "native", "ui"] as const;

type Layer = "app" | "feature" | "bottom";

function layerOf(folder: string): Layer | null {
  if (folder === APP) return "app";
  if ((FEATURES as readonly string[]).includes(folder)) return "feature";
  if ((BOTTOM as readonly string[]).includes(folder)) return "bottom";
  return null;
}

function allowed(from: Layer, to: Layer): boolean {
  if (to === "app") return from === "app";
  if (to === "feature") return from !== "bottom";
  return true;
}

export interface LayerViolation {
  file: string;
  specifier: string;
  target: string;
}

// Static imports and re-exports, dynamic imports (a template literal too) and
// module mocks all tie a file to the module they name. A specifier starting at
// "/" names a path from the web root, as the bundler reads it.
const SPECIFIER =
  /(?:\bfrom\s*|\bimport\s*\(\s*|\bimport\s+|\bvi\.(?:mock|doMock|importActual|importMock)\s*(?:<[^>]*>)?\(\s*)(["'`])((?:\.{1,2})?\/[^"'`\n]*)\1/g;

/** Every relative import in `source` (at `file`, relative to the web root) that points to a higher layer. */
export function layerViolations(file: string, source: string): LayerViolation[] {
  const from = layerOf(file.split("/")[0]);
  if (!from) return [];
  const found: LayerViolation[] = [];
  for (const match of source.matchAll(SPECIFIER)) {
    const specifier = match[2];
    const path = specifier.startsWith("/") ? specifier.slice(1) : join(dirname(file), specifier);
    const target = normalize(path).split(sep).join("/");
    const to = layerOf(target.split("/")[0]);
    if (to && !allowed(from, to)) found.push({ file, specifier, target });
  }
  return found;
}

/** The TypeScript and JavaScript sources under `root`, relative to it, outside node_modules and build output. */
export function sourceFiles(root: string): string[] {
  const files: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      if (entry.name === "node_modules" || entry.name === "dist") continue;
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (/\.(ts|tsx|js|mjs)$/.test(entry.name)) files.push(relative(root, path).split(sep).join("/"));
    }
  };
  walk(root);
  return files;
}

export function treeViolations(root: string): LayerViolation[] {
  return sourceFiles(root).flatMap((file) => layerViolations(file, readFileSync(join(root, file), "utf8")));
}
