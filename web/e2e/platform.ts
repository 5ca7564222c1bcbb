import { afterAll, beforeAll, beforeEach, inject } from "vitest";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";

/**
 * The platform stand-in for the calling test file, on the port the test
 * build points at: started once, and back to its seed before every test
 * (records, request log, waiting faults, stored objects, chat sockets).
 */
/** The stand-in's own answer to a GET of `path`, envelope and all, as a signed-in app would get it. */
export async function standInAnswer(platform: FakePlatform, path: string): Promise<{ data: Record<string, unknown> }> {
  const res = await fetch(platform.url + path, { headers: { Authorization: "Bearer e2e" } });
  return (await res.json()) as { data: Record<string, unknown> };
}

/** From now on every answer to `read` is the stand-in's answer to `other`: a platform that mixes up records. */
export async function answerWithOther(platform: FakePlatform, read: string, other: string, method = "GET"): Promise<void> {
  const body = await standInAnswer(platform, other);
  platform.faults.add({ fault: "body", method, path: read, exact: true, body, times: 1_000 });
}

export function usePlatformStandIn(): { readonly platform: FakePlatform } {
  let platform: FakePlatform | undefined;
  beforeAll(async () => {
    platform = await startFakePlatform({ port: inject("platformPort") });
  });
  afterAll(() => platform?.close());
  beforeEach(async () => {
    const res = await fetch(`${platform!.url}/__control/reset`, { method: "POST" });
    if (!res.ok) throw new Error(`the stand-in's reset answered ${res.status}`);
  });
  return {
    get platform() {
      return platform!;
    },
  };
}
