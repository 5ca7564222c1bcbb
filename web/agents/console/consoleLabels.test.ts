// @vitest-environment node
import { describe, expect, it } from "vitest";
import { consoleHostLabel, consoleUrl, consoleWindowLabel } from "./consoleLabels";

describe("console labels", () => {
  it.each([
    ["Agt_AB_cd", "agt-ab_cd"],
    ["AGENT42", "agent42"],
    ["agt-x_y", "agt-x-y"],
    ["agt.evil.com", null],
    ["agt_1/../x", null],
    ["a@b", null],
    ["agt 1", null],
    ["", null],
    ["agt_é", null],
  ])("%j has the host label %j", (id, host) => {
    expect(consoleHostLabel(id)).toBe(host);
    expect(consoleWindowLabel(id)).toBe(host === null ? null : `console-${host}`);
  });

  it("percent-encodes the token and refuses an unsafe id", () => {
    expect(consoleUrl("agt_1", "console.example.test", "a+b/c=")).toBe("https://agt-1.console.example.test/?token=a%2Bb%2Fc%3D");
    expect(consoleUrl("x.attacker.test#", "console.example.test", "t")).toBeNull();
  });
});
