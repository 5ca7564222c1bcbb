import { mkdirSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const WEB_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const REPO_DIR = resolve(WEB_DIR, "..");

/** Where browser tests keep screenshots: test-artifacts/ at the repository root. */
export function artifactPath(name: string): string {
  const dir = resolve(REPO_DIR, "test-artifacts");
  mkdirSync(dir, { recursive: true });
  return resolve(dir, name);
}
