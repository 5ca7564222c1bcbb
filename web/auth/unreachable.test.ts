// @vitest-environment node
import { describe, expect, it } from "vitest";
import { asAuthLoadFailure, AuthServiceUnreachable } from "./unreachable";

const tagged = Object.assign(new Error('Clerk: ClerkJS: Network error at "https://x/v1/client" - TypeError: Failed to fetch. Please try again.'), {
  code: "network_error",
});

describe("asAuthLoadFailure", () => {
  it.each([
    ["the SDK's tagged request failure", tagged, true, true],
    ["the SDK's untagged request failure", new Error('ClerkJS: Network error at "https://x/v1/environment" - TypeError: Load failed. Please try again.'), true, true],
    ["any failure while the machine is offline", new Error("boom"), false, true],
    ["a failure of the host's store", "store unavailable", true, false],
    ["another error of the SDK", new Error("ClerkJS: Something went wrong initializing Clerk."), true, false],
    ["a failure without a value", undefined, true, false],
  ])("%s", (_, error, online, unreachable) => {
    const failure = asAuthLoadFailure(error, online);
    expect(failure instanceof AuthServiceUnreachable).toBe(unreachable);
    if (unreachable) expect((failure as Error).cause).toBe(error);
    else expect(failure).toBe(error);
  });
});
