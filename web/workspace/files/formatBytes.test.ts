// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formatBytes } from "./formatBytes";

describe("formatBytes", () => {
  it.each([
    [0, "0 B"],
    [1, "1 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "1.5 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1 MB"],
    [5_452_595, "5.2 MB"],
    [1024 ** 3, "1 GB"],
    [1024 ** 4, "1 "],
  ])("%d bytes read %j", (size, text) => {
    expect(formatBytes(size)).toBe(text);
  });
});
