import { afterAll, beforeAll, beforeEach, inject } from "vitest";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";

/**
 * The platform stand-in for the calling test file, on the port the test
 * build points at: started once, and back to its seed before every test
 * (records, request log, waiting faults, stored objects, chat sockets).
 */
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
