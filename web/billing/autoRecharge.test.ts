// @vitest-environment node
import { describe, expect, it } from "vitest";
import { AUTO_RECHARGE_AMOUNT_MESSAGE, autoRechargeDraft, readAutoRecharge } from "./autoRecharge";

describe("autoRechargeDraft", () => {
  it.each([
    ["empty threshold is sent as 0", true, "", "50", { enabled: true, thresholdUsd: 0, amountUsd: 50 }],
    ["decimals keep whole cents", true, "10.5", "25.255", { enabled: true, thresholdUsd: 10.5, amountUsd: 25.26 }],
    ["disabled may carry any amount", false, "10", "0", { enabled: false, thresholdUsd: 10, amountUsd: 0 }],
  ])("%s", (_name, enabled, threshold, amount, settings) => {
    expect(autoRechargeDraft(enabled, threshold, amount)).toEqual({ ok: true, settings });
  });

  it.each([["0"], ["-5"], [""], ["x"]])("enabled with amount %j is refused", (amount) => {
    expect(autoRechargeDraft(true, "10", amount)).toEqual({ ok: false, error: AUTO_RECHARGE_AMOUNT_MESSAGE });
  });
});

describe("readAutoRecharge", () => {
  it.each([
    [{ enabled: true, thresholdUsd: 5, amountUsd: 20 }, { enabled: true, thresholdUsd: 5, amountUsd: 20 }],
    [{ enabled: false }, null],
    [{ enabled: true, thresholdUsd: 5, amountUsd: null }, null],
    [{ enabled: true, thresholdUsd: undefined, amountUsd: 20 }, null],
    [{ thresholdUsd: 5 }, null],
    [null, null],
    ["on", null],
  ])("%j reads %j", (data, expected) => expect(readAutoRecharge(data)).toEqual(expected));
});
