import { act } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFetchBackedXhr } from "../testing/xhrDoubles";
import { installRecordingFetch } from "../testing/recordingFetch";
import { failed, fakeApi, ok, renderFeatureHook } from "../testing/featureHookHarness";
import { isAllowedAvatarType, useUploadAgentAvatar } from "./agentAvatar";
import { agentsKeys } from "./keys";

const slot = { uploadUrl: "https://store.example/avatars/agt_1/img_1?X-Signature=s", s3Key: "avatars/agt_1/img_1" };
const agent = { agentId: "agt_1", name: "Atlas", status: "running", avatarUrl: "https://store.example/a.png" };

function setup(presign: unknown = ok(slot)) {
  const store = installRecordingFetch();
  const presignAgentAvatar = vi.fn(async () => presign);
  const finalizeAgentAvatar = vi.fn(async () => ok(agent));
  const handler = vi.fn();
  const api = fakeApi({ agents: { presignAgentAvatar, finalizeAgentAvatar } });
  const rendered = renderFeatureHook(() => useUploadAgentAvatar("agt_1", { onSuccess: handler }), { api });
  const upload = (file: Blob) => act(() => rendered.result.current.mutateAsync(file).catch((e: Error) => e));
  return { ...rendered, store, presignAgentAvatar, finalizeAgentAvatar, handler, upload };
}

const png = () => new File([new Uint8Array([137, 80, 78, 71])], "me.png", { type: "image/png" });

describe("avatar upload", () => {
  beforeEach(() => installFetchBackedXhr());
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ["image/png", true],
    ["image/jpeg", true],
    ["image/webp", true],
    ["image/gif", false],
    ["image/svg+xml", false],
    ["IMAGE/PNG", false],
    ["", false],
  ])("accepts %j: %s", (type, allowed) => {
    expect(isAllowedAvatarType(type)).toBe(allowed);
  });

  it("puts the bytes straight to the store with only their type, then finalizes", async () => {
    const t = setup();
    t.store.answer(new Response(null, { status: 200 }));
    const file = png();
    expect(await t.upload(file)).toEqual(agent);

    expect(t.presignAgentAvatar.mock.calls).toEqual([["agt_1", { mimeType: "image/png", size: 4 }]]);
    const [put] = t.store.calls;
    expect(put.url).toBe(slot.uploadUrl);
    expect(put.init.method).toBe("PUT");
    expect(put.init.body).toBe(file);
    expect([...put.headers.keys()]).toEqual(["content-type"]);
    expect(put.headers.get("content-type")).toBe("image/png");
    expect(t.finalizeAgentAvatar.mock.calls).toEqual([["agt_1", slot.s3Key]]);
    expect(t.handler.mock.calls).toEqual([[agent]]);
    expect(t.invalidated()).toEqual([agentsKeys.list("org_1"), agentsKeys.listAll("org_1")]);
  });

  it.each([
    ["a refused type sends nothing", new File(["GIF89a"], "a.gif", { type: "image/gif" }), ok(slot), null, "Avatar must be a PNG, JPEG, or WebP image", false],
    ["a refused presign stops before the store", png(), failed("Agent not found", 404), null, "Agent not found", false],
    ["a store refusal names its status", png(), ok(slot), 403, "Avatar upload failed (403)", true],
    ["a store failure names its status", png(), ok(slot), 500, "Avatar upload failed (500)", true],
  ])("%s", async (_name, file, presign, storeStatus, message, reachedStore) => {
    const t = setup(presign);
    if (storeStatus) t.store.answer(new Response("<Error/>", { status: storeStatus }));
    const error = await t.upload(file);
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe(message);
    expect(t.presignAgentAvatar).toHaveBeenCalledTimes(file.type === "image/gif" ? 0 : 1);
    expect(t.store.calls).toHaveLength(reachedStore ? 1 : 0);
    expect(t.finalizeAgentAvatar).not.toHaveBeenCalled();
    expect(t.handler).not.toHaveBeenCalled();
    expect(t.invalidated()).toEqual([]);
  });
});
