// Build-time settings of the web UI. The host's build reads the same file, so
// its keys are shared. The host's build hands over its own merged copy in
// ZELM_BUILD_SETTINGS; a test build names an overlay JSON file in
// ZELM_BUILD_SETTINGS_OVERLAY whose keys replace those of the base file.
import { readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export interface WebBuildSettings {
  productDomain: string;
  apiUrl: string;
  chatServiceUrl: string;
  voiceServiceUrl: string;
  dashboardUrl: string;
  consoleDomain: string;
  authPublishableKey: string;
  authTelemetryHost: string;
  paymentsPublishableKey: string;
  sentryDsn: string;
  analyticsHost: string;
  analyticsKey: string;
  stage: string;
  buildMode: string;
}

const here = dirname(fileURLToPath(import.meta.url));
export const BASE_SETTINGS_FILE = resolve(here, "../config/build-settings.json");


const STRING_KEYS: (keyof WebBuildSettings)[] = [
  "productDomain",
  "apiUrl",
  "chatServiceUrl",
  "voiceServiceUrl",
  "dashboardUrl",
  "consoleDomain",
  "authPublishableKey",
  "authTelemetryHost",
  "paymentsPublishableKey",
  "sentryDsn",
  "analyticsHost",
  "analyticsKey",
  "stage",
  "buildMode",
];

// Derived URLs are built by plain concatenation, so a trailing slash here
// would put a double slash into every request path.
const NO_TRAILING_SLASH: (keyof WebBuildSettings)[] = ["apiUrl", "chatServiceUrl", "dashboardUrl"];

function readJson(file: string): Record<string, unknown> {
  const value: unknown = JSON.parse(readFileSync(file, "utf8"));
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw new Error(`${file}: build settings must be a JSON object`);
  }
  return value as Record<string, unknown>;
}

export function resolveBuildSettings(
  base: Record<string, unknown>,
  overlay: Record<string, unknown> = {},
): WebBuildSettings {
  const merged: Record<string, unknown> = { ...base, ...overlay };
  const out: Partial<WebBuildSettings> = {};
  for (const key of STRING_KEYS) {
    const value = merged[key];
    if (typeof value !== "string") throw new Error(`build setting "${key}" must be a string`);
    out[key] = value;
  }
  for (const key of NO_TRAILING_SLASH) {
    if (out[key]!.endsWith("/")) throw new Error(`build setting "${key}" must not end with "/"`);
  }
  return out as WebBuildSettings;
}

export function loadBuildSettings(env: NodeJS.ProcessEnv = process.env): WebBuildSettings {
  const baseFile = env.ZELM_BUILD_SETTINGS || BASE_SETTINGS_FILE;
  const overlayFile = env.ZELM_BUILD_SETTINGS_OVERLAY;
  return resolveBuildSettings(readJson(baseFile), overlayFile ? readJson(overlayFile) : {});
}
