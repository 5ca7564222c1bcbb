// @vitest-environment node
import { describe, expect, it } from "vitest";
import { API_URL, BUILD_SETTINGS, getApiUrl, getChatServiceUrl, getDashboardUrl, getVoiceServiceUrl } from "./index";

describe("service endpoint getters", () => {
  it("answer the compiled-in settings, unchanged on every call", () => {
    expect(getApiUrl()).toBe(API_URL);
    expect(API_URL).toBe(BUILD_SETTINGS.apiUrl);
    expect(getChatServiceUrl()).toBe(BUILD_SETTINGS.chatServiceUrl);
    expect(getVoiceServiceUrl()).toBe(BUILD_SETTINGS.voiceServiceUrl);
    expect(getDashboardUrl()).toBe(BUILD_SETTINGS.dashboardUrl);
    expect(getDashboardUrl() + "/billing").not.toContain("//billing");
  });

  it("cannot be changed at run time", () => {
    expect(Object.isFrozen(BUILD_SETTINGS)).toBe(true);
  });
});
