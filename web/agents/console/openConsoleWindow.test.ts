import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpc } from "../../native/testing/fakeIpc";
import { CONSOLE_OPEN_FAILED, CONSOLE_TOKEN_FAILED, openConsoleWindow } from "./openConsoleWindow";

let host: FakeIpc | undefined;
afterEach(() => host?.uninstall());

function fakeHost(windows: string[], create: () => unknown = () => null) {
  host = installFakeIpc({
    handlers: {
      "plugin:window|get_all_windows": () => [...windows],
      "plugin:window|show": () => null,
      "plugin:window|set_focus": () => null,
      "plugin:webview|create_webview_window": (args) => {
        windows.push((args.options as { label: string }).label);
        return create();
      },
    },
  });
  return host;
}

const request = (agentId: string, token: string | null = "tok+/=") => {
  const getToken = vi.fn(async () => token);
  return { getToken, run: () => openConsoleWindow({ agentId, agentName: "Atlas", consoleDomain: "console.example.test", getToken }) };
};

describe("opening a console window", () => {
  it("creates one window at the console URL, then only raises it without a new token", async () => {
    const ipc = fakeHost(["main"]);
    const first = request("Agt_AB_cd");
    expect(await first.run()).toBe("ok");
    expect(ipc.callsOf("plugin:webview|create_webview_window")).toEqual([
      {
        options: {
          label: "console-agt-ab_cd",
          url: "https://agt-ab_cd.console.example.test/?token=tok%2B%2F%3D",
          title: "Console — Atlas",
          width: 1100,
          height: 750,
          minWidth: 600,
          minHeight: 400,
        },
      },
    ]);
    const second = request("Agt_AB_cd");
    expect(await second.run()).toBe("ok");
    expect(second.getToken).not.toHaveBeenCalled();
    expect(ipc.callsOf("plugin:webview|create_webview_window")).toHaveLength(1);
    expect(ipc.calls.slice(-2).map((c) => [c.cmd, c.args.label])).toEqual([
      ["plugin:window|show", "console-agt-ab_cd"],
      ["plugin:window|set_focus", "console-agt-ab_cd"],
    ]);
  });

  it.each<[string, string | null, () => unknown, string]>([
    ["no token", null, () => null, CONSOLE_TOKEN_FAILED],
    ["a refused window", "t", () => { throw "window with label console-agt-1 already exists"; }, CONSOLE_OPEN_FAILED],
  ])("%s gives its message", async (_case, token, create, message) => {
    fakeHost(["main"], create);
    expect(await request("agt_1", token).run()).toBe(message);
  });

  it.each(["agt.attacker.test", "agt/x", "a@b", "agt_1?x="])("the id %j asks the host nothing", async (agentId) => {
    const ipc = fakeHost(["main"]);
    const { run, getToken } = request(agentId);
    expect(await run()).toBe(CONSOLE_OPEN_FAILED);
    expect(ipc.calls).toEqual([]);
    expect(getToken).not.toHaveBeenCalled();
  });

  it("outside the host it fails with the message", async () => {
    expect(await request("agt_1").run()).toBe(CONSOLE_OPEN_FAILED);
  });
});
