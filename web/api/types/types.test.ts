// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  AgentRuntime,
  AgentStatus,
  BillingSettings,
  DEFAULT_MODEL_ID,
  enumValues,
  PlanMode,
  REGISTRY_HIDDEN_INTEGRATION_IDS,
  StorageClass,
  VoiceSettings,
} from "./index";

describe("enumerations", () => {
  it("lists values in declaration order", () => {
    expect(enumValues(AgentRuntime)).toEqual(["halvard", "mirvane", "hermes"]);
    expect(enumValues(StorageClass)).toEqual(["STANDARD", "GLACIER_IR"]);
    expect(enumValues(PlanMode)).toEqual(["flex"]);
    expect(enumValues(AgentStatus)).toHaveLength(13);
  });

  it("defaults to the newest Opus model", () => {
    expect(DEFAULT_MODEL_ID).toBe("claude-opus-4-8");
  });

  it("hides no registry integration in this build", () => {
    expect(REGISTRY_HIDDEN_INTEGRATION_IDS).toEqual([]);
  });
});

describe("schemas", () => {
  it.each([
    [{ voiceId: "abc1234" }, false],
    [{ voiceId: "abcd-1234" }, false],
    [{ voiceId: "a".repeat(65) }, false],
    [{ voiceId: "aB3".repeat(21) + "x" }, true],
    [{ voiceId: "abcd1234", ttsModel: "elevenlabs-turbo", enabled: true }, true],
    [{ ttsModel: "elevenlabs-v9" }, false],
    [{}, true],
  ])("VoiceSettings %j valid: %s", (value, valid) => {
    expect(VoiceSettings.safeParse(value).success).toBe(valid);
  });

  it.each([
    [{ gracePeriodDays: 0 }, false],
    [{ gracePeriodDays: 1 }, true],
    [{ gracePeriodDays: 1.5 }, false],
    [{ launchDiscountEnabled: "yes" }, false],
    [{ launchDiscountEnabled: false }, true],
  ])("BillingSettings %j valid: %s", (value, valid) => {
    expect(BillingSettings.safeParse(value).success).toBe(valid);
  });
});
