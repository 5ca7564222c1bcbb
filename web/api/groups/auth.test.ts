// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiClient } from "../client";
import { installRecordingFetch, jsonResponse } from "../testing/recordingFetch";
import { AuthApi } from "./auth";

describe("auth group credentials", () => {
  let fetch: ReturnType<typeof installRecordingFetch>;
  const onAuthFailure = vi.fn();

  beforeEach(() => {
    fetch = installRecordingFetch();
    onAuthFailure.mockReset();
  });
  afterEach(() => fetch.restore());

  const signedOut = () => new AuthApi(new ApiClient({ apiBaseUrl: "https://api.zelm.test", getToken: async () => null, onAuthFailure }));

  it.each([
    ["startDeviceCode", (auth: AuthApi) => auth.startDeviceCode({ clientId: "cli" })],
    ["pollDeviceToken", (auth: AuthApi) => auth.pollDeviceToken("dc_1")],
  ])("%s goes out without a bearer and ignores a 401", async (_name, call) => {
    fetch.answer(jsonResponse(401, { message: "authorization_pending" }));
    const result = await call(signedOut());
    expect(result).toEqual({ ok: false, error: "authorization_pending", status: 401 });
    expect(fetch.calls[0].headers.has("Authorization")).toBe(false);
    expect(onAuthFailure).not.toHaveBeenCalled();
  });

  it("an authenticated call of a signed-out user sends nothing", async () => {
    const result = await signedOut().lookupDeviceCode("ABCD");
    expect(result).toEqual({ ok: false, error: "No auth token available", status: 401 });
    expect(fetch.calls).toHaveLength(0);
  });

  it("a refused id neither asks for a token nor reports an auth failure", async () => {
    const getToken = vi.fn(async () => "t");
    const auth = new AuthApi(new ApiClient({ apiBaseUrl: "https://api.zelm.test", getToken, onAuthFailure }));
    const result = await auth.revokeOrgInvitation("..");
    expect(result.ok).toBe(false);
    expect(getToken).not.toHaveBeenCalled();
    expect(onAuthFailure).not.toHaveBeenCalled();
  });
});
