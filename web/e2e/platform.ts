import { afterAll, beforeAll, beforeEach, inject } from "vitest";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";

/**
 * The platform stand-in for the calling test file, on the port the test
 * build points at: started once, and back to its seed with an empty request
 * log and no waiting faults before every test.
 */
export function usePlatformStandIn(): () => FakePlatform {
  let platform: FakePlatform | undefined;
  beforeAll(async () => {
    platform = await startFakePlatform({ port: inject("platformPort") });
  });
  afterAll(() => platform?.close());
  beforeEach(() => {
    platform!.state.reset();
    platform!.log.clear();
    platform!.faults.clear();
  });
  return () => platform!;
}
