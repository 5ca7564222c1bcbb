// @vitest-environment node
import { describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import { BASE_SETTINGS_FILE, resolveBuildSettings } from "./buildSettings";

const base = JSON.parse(readFileSync(BASE_SETTINGS_FILE, "utf8")) as Record<string, unknown>;

describe("resolveBuildSettings", () => {
  it("reads the shared settings file and keeps the development stage", () => {
    const s = resolveBuildSettings(base);
    expect(s.stage).toBe("development");
    expect(s.apiUrl).toMatch(/^https:\/\//);
    expect(s.chatServiceUrl).toMatch(/^wss:\/\//);
    expect(s.authTelemetryHost).not.toBe("");
  });

  it("lets an overlay point every endpoint at a local server", () => {
    const s = resolveBuildSettings(base, {
      apiUrl: "http://127.0.0.1:4010",
      chatServiceUrl: "ws://127.0.0.1:4010",
      dashboardUrl: "http://127.0.0.1:4010/dashboard",
    });
    expect([s.apiUrl, s.chatServiceUrl, s.dashboardUrl]).toEqual([
      "http://127.0.0.1:4010",
      "ws://127.0.0.1:4010",
      "http://127.0.0.1:4010/dashboard",
    ]);
    expect(s.authPublishableKey).toBe(base.authPublishableKey);
  });

  it.each([
    [{ apiUrl: "https://api.example.test/" }, /apiUrl.*must not end/],
    [{ dashboardUrl: "https://dash.example.test/" }, /dashboardUrl.*must not end/],
    [{ stage: 3 }, /stage.*must be a string/],
  ])("refuses %j", (overlay, message) => {
    expect(() => resolveBuildSettings(base, overlay)).toThrow(message);
  });
});
