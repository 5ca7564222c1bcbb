// @vitest-environment node
import { describe, expect, it } from "vitest";
import { appliedCodeText, completionPayload, doneCreditText, landingPath, redemptionOutcome } from "./onboardingModel";

describe("onboarding texts", () => {
  it.each([
    [12.5, true, "$12.50 credit will be applied when you add a payment card"],
    [25, false, "$25.00 credit applied!"],
    [0, true, "Code already applied"],
    [0, false, "Code already applied"],
  ])("applied chip for %s (pending %s)", (credit, pending, text) => {
    expect(appliedCodeText(credit, pending)).toBe(text);
  });

  it.each([
    [null, null],
    [{ code: "A", creditUsd: 0, pending: false }, null],
    [{ code: "A", creditUsd: 12.5, pending: true }, "$12.50 credit will be added once you add a payment card"],
    [{ code: "A", creditUsd: 25, pending: false }, "$25.00 credit added to your account"],
  ])("done line for %j", (applied, text) => {
    expect(doneCreditText(applied)).toBe(text);
  });
});

describe("redemption answers", () => {
  it.each([
    [{ creditAmountUsd: 12.5, type: "referral", status: "pending_card" }, 12.5, true],
    [{ creditAmountUsd: 25, type: "promo", status: "pending_card" }, 25, false],
    [{ type: "referral", status: "completed" }, 0, false],
    [{ creditAmountUsd: "20" }, 0, false],
  ])("%j", (answer, creditUsd, pending) => {
    expect(redemptionOutcome("CODE", answer)).toEqual({ code: "CODE", creditUsd, pending });
  });
});

describe("completion", () => {
  it.each([
    [null, null, { skippedReferral: true, skippedAgent: true }, "/"],
    [{ code: "FRIEND", creditUsd: 20, pending: true }, null, { skippedReferral: false, skippedAgent: true, referralCodeApplied: "FRIEND" }, "/"],
    [null, "agt/1", { skippedReferral: true, skippedAgent: false, firstAgentId: "agt/1" }, "/agents/agt%2F1"],
  ])("payload and landing for code %j, agent %s", (applied, agentId, payload, path) => {
    expect(completionPayload(applied, agentId)).toEqual(payload);
    expect(landingPath(agentId)).toBe(path);
  });
});
