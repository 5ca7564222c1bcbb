import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpc } from "../native/testing/fakeIpc";

type Hook = (...args: never[]) => Promise<void>;

// The SDK's client as far as the host's loader uses it: request hooks and a load the test settles.
const sdk = vi.hoisted(() => ({
  clients: [] as { before: Hook[]; after: Hook[]; finishLoad: () => void }[],
}));
vi.mock("@clerk/clerk-js", () => ({
  Clerk: class {
    private readonly hooks = { before: [] as Hook[], after: [] as Hook[], finishLoad: () => undefined as void };
    constructor(readonly publishableKey: string) {
      sdk.clients.push(this.hooks);
    }
    __unstable__onBeforeRequest(hook: Hook) {
      this.hooks.before.push(hook);
    }
    __unstable__onAfterResponse(hook: Hook) {
      this.hooks.after.push(hook);
    }
    load() {
      return new Promise<void>((resolve) => (this.hooks.finishLoad = resolve));
    }
  },
}));

const { initClerk } = await import("./clerkHost");

let fake: FakeIpc;
beforeEach(() => {
  sdk.clients.length = 0;
  fake = installFakeIpc({
    handlers: {
      "plugin:clerk|initialize": () => ({ publishableKey: "pk_test_host", authorizationHeader: "Bearer kept" }),
      "plugin:clerk|set_client_authorization_header": () => null,
    },
  });
});
afterEach(() => fake.uninstall());

async function request(hooks: { before: Hook[]; after: Hook[] }, answerHeader: string) {
  const init = { url: new URL("https://clerk.example.test/v1/client"), headers: {} } as { url: URL; headers: HeadersInit; signal?: AbortSignal };
  for (const hook of hooks.before) await (hook as (r: typeof init) => Promise<void>)(init);
  const response = new Response("{}", { headers: { authorization: answerHeader } });
  for (const hook of hooks.after) await (hook as (r: typeof init, a: Response) => Promise<void>)(init, response);
  return init;
}

describe("the host's auth client", () => {
  it("keeps the host's header, and a client given up for a newer one ends its requests and stores no header", async () => {
    const given = new AbortController();
    const loading = initClerk(given.signal);
    await vi.waitFor(() => expect(sdk.clients).toHaveLength(1));
    const [client] = sdk.clients;

    const sent = await request(client, "Bearer next");
    expect(new Headers(sent.headers).get("authorization")).toBe("Bearer kept");
    expect(sent.signal).toBe(given.signal);
    expect(fake.callsOf("plugin:clerk|set_client_authorization_header")).toEqual([{ header: "Bearer next" }]);

    given.abort();
    const late = await request(client, "Bearer stale");
    expect(late.signal?.aborted).toBe(true);
    expect(fake.callsOf("plugin:clerk|set_client_authorization_header")).toHaveLength(1);
    // Its load ending after all does not make it a client.
    client.finishLoad();
    await expect(loading).rejects.toThrow();
  });
});
