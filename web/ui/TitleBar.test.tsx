import { act, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeIpc, type FakeIpc } from "../native/testing/fakeIpc";
import { TitleBar } from "./TitleBar";

describe("TitleBar", () => {
  let fake: FakeIpc | undefined;
  afterEach(() => fake?.uninstall());

  it.each([
    ["macos", true],
    ["windows", false],
    [null, false],
  ])("on %s shows the bar: %s", async (platform, shown) => {
    fake = platform ? installFakeIpc({ os: { platform } }) : undefined;
    const { container } = render(<TitleBar title="Zelm" />);
    // The OS module loads on demand; once it is in, the answer is one tick away.
    await act(async () => {
      await import("../native/plugins/os");
      await new Promise((r) => setTimeout(r, 0));
    });
    expect(container.textContent).toBe(shown ? "Zelm" : "");
  });
});
