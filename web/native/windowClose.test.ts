import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpc } from "./testing/fakeIpc";
import { holdWindowClose } from "./windowClose";

let fake: FakeIpc | null = null;
afterEach(() => {
  fake?.uninstall();
  fake = null;
});

const hostCalls = () => fake!.calls.filter((c) => !c.cmd.startsWith("plugin:event|")).map((c) => [c.cmd, c.args]);

describe("holdWindowClose", () => {
  it.each([
    ["close", true, [["plugin:window|close", { label: "main" }]]],
    ["quit", true, [["plugin:process|exit", { code: 0 }]]],
    ["close", false, []],
    ["quit", false, []],
  ] as const)("a %s request goes on only when the user lets the work go (%s)", async (request, go, expected) => {
    fake = installFakeIpc({ label: "main", handlers: { "plugin:window|close": () => null, "plugin:process|exit": () => null } });
    const letGo = vi.fn(async () => go);
    const release = holdWindowClose(letGo);
    await vi.waitFor(() => expect(fake!.listenedEvents()).toEqual(["close-requested"]));
    expect(fake.callsOf("plugin:event|listen")[0].target).toEqual({ kind: "WebviewWindow", label: "main" });

    fake.emit("close-requested", request, "main");
    expect(letGo).toHaveBeenCalledWith(request);
    await letGo.mock.results[0].value;
    await vi.waitFor(() => expect(hostCalls()).toEqual(expected));

    release();
    await vi.waitFor(() => expect(fake!.listenedEvents()).toEqual([]));
  });

  it("outside the host there is nothing to hold", () => {
    const letGo = vi.fn(async () => true);
    holdWindowClose(letGo)();
    expect(letGo).not.toHaveBeenCalled();
  });
});
