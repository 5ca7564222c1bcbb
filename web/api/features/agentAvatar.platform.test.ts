// @vitest-environment node
import { Blob as NodeBlob } from "node:buffer";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { createApiGroups, type ApiGroups } from "../ApiGroups";
import { ApiClient } from "../client";
import { startStandIn, type StandInProcess } from "../testing/standInProcess";
import { uploadAgentAvatar } from "./agentAvatar";

describe("avatar upload through the stand-in's object store", () => {
  let standIn: StandInProcess;
  let api: ApiGroups;
  const bytes = [137, 80, 78, 71, 13, 10, 26, 10];
  // The runtime's own Blob, as a page's fetch gets one; the DOM emulation's is not one to Node's fetch.
  const png = new NodeBlob([new Uint8Array(bytes)], { type: "image/png" }) as unknown as Blob;

  beforeAll(async () => {
    standIn = await startStandIn();
    api = createApiGroups(new ApiClient({ apiBaseUrl: standIn.url, getToken: async () => "tok_user" }));
  });
  afterAll(() => standIn?.stop());
  beforeEach(() => standIn.control("reset"));

  it("stores the bytes under the presigned key without the user's credentials, then shows them", async () => {
    const result = await uploadAgentAvatar(api, "agt_juniper3q", png);
    if (!result.ok) throw new Error(result.error);
    expect(result.data.avatarUrl).toContain("/__objects/avatars/agt_juniper3q/");

    const log: { method: string; path: string; headers: Record<string, string> }[] = await standIn.control("log", { method: "GET" });
    const put = log.find((e) => e.method === "PUT" && e.path.startsWith("/__objects/"));
    expect(put?.headers["content-type"]).toBe("image/png");
    expect(put?.headers.authorization).toBeUndefined();
    expect(put?.headers["x-correlation-id"]).toBeUndefined();
    const stored = await fetch(result.data.avatarUrl!);
    expect([...new Uint8Array(await stored.arrayBuffer())]).toEqual(bytes);
  });

  it("fails with the store's status and leaves the agent's avatar alone", async () => {
    await standIn.control("inject", { body: { fault: "status", status: 403, method: "PUT", path: "/__objects/" } });
    await expect(uploadAgentAvatar(api, "agt_juniper3q", png)).rejects.toThrow("Avatar upload failed (403)");
    const agents: { agentId: string; avatarUrl: string | null }[] = await standIn.control("state/agents", { method: "GET" });
    expect(agents.find((a) => a.agentId === "agt_juniper3q")?.avatarUrl).toBeNull();
  });
});
