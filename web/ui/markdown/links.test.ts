// @vitest-environment node
import { describe, expect, it, vi } from "vitest";

import { classifyLink, isAppPath, safeWebUrl } from "./links";

describe("classifyLink", () => {
  it.each([
    ["/agents", { kind: "app", path: "/agents" }],
    ["/agents/a1?tab=files#x", { kind: "app", path: "/agents/a1?tab=files#x" }],
    ["  /settings ", { kind: "app", path: "/settings" }],
    ["https://example.com/a?b=1", { kind: "external", url: "https://example.com/a?b=1" }],
    ["http://example.com", { kind: "external", url: "http://example.com/" }],
    ["mailto:ada@example.test", { kind: "external", url: "mailto:ada@example.test" }],
    ["tel:+15551234", { kind: "external", url: "tel:+15551234" }],
    // Protocol-relative and backslash forms leave the origin while looking like paths.
    ["//evil.example", { kind: "inert" }],
    ["/\\evil.example", { kind: "inert" }],
    ["/\t/evil.example", { kind: "inert" }],
    ["javascript:alert(1)", { kind: "inert" }],
    ["JavaScript:alert(1)", { kind: "inert" }],
    [" java\tscript:alert(1)", { kind: "inert" }],
    ["data:text/html,<script>alert(1)</script>", { kind: "inert" }],
    ["vbscript:msgbox", { kind: "inert" }],
    ["file:///etc/passwd", { kind: "inert" }],
    ["zelm://agent/a1", { kind: "inert" }],
    ["relative/path", { kind: "inert" }],
    ["#anchor", { kind: "inert" }],
    ["", { kind: "inert" }],
    [undefined, { kind: "inert" }],
  ])("%j → %j", (href, target) => expect(classifyLink(href)).toEqual(target));

  it("classes a link without a scheme without a failed parse, which costs a thrown error for each of a reply's thousands of links", () => {
    const parsed = vi.fn();
    const Parser = URL;
    vi.stubGlobal("URL", function (this: unknown, ...args: ConstructorParameters<typeof URL>) {
      parsed(args[0]);
      return new Parser(...args);
    });
    try {
      for (const href of ["b", "relative/path", "#anchor", "?q=1", "1http://x", "-:x"]) expect(classifyLink(href)).toEqual({ kind: "inert" });
      expect(parsed).not.toHaveBeenCalled();
      expect(classifyLink("https://example.com")).toEqual({ kind: "external", url: "https://example.com/" });
      expect(parsed).toHaveBeenCalledTimes(1);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("a navigation path of a suggestion follows the same rule", () => {
    expect(isAppPath("/agents/a1")).toBe(true);
    expect(isAppPath("//evil.example/agents")).toBe(false);
    expect(isAppPath("https://evil.example")).toBe(false);
  });

  it.each([
    ["https://objects.test/a.png?sig=1", "https://objects.test/a.png?sig=1"],
    ["http://127.0.0.1:9/x", "http://127.0.0.1:9/x"],
    ["javascript:alert(1)", null],
    ["data:image/png;base64,AAAA", null],
    ["/relative.png", null],
  ])("attachment URL %s → %s", (url, safe) => expect(safeWebUrl(url)).toBe(safe));
});
