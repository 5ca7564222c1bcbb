// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formatCostUsd, formatFileSize, formatPeriodLabel, formatPriceUsd } from "./format";

describe("formatPriceUsd", () => {
  it.each([
    [0, "$0"],
    [12, "$12"],
    [1000, "$1000"],
    [12.5, "$12.50"],
    [24.65, "$24.65"],
  ])("%d -> %s", (amount, text) => expect(formatPriceUsd(amount)).toBe(text));
});

describe("formatCostUsd", () => {
  it.each([
    [0, "$0.0000"],
    [1.5, "$1.5000"],
    [0.00005, "$0.0001"],
    [12.34567, "$12.3457"],
    [-0.25, "$-0.2500"],
  ])("%d -> %s", (amount, text) => expect(formatCostUsd(amount)).toBe(text));
});

describe("formatPeriodLabel", () => {
  it.each([
    ["2025-03-04T09", "03-04 09:00"],
    ["2025-12-31T23", "12-31 23:00"],
    ["2025-03", "2025-03"],
    ["2025-03-04", "03-04"],
  ])("%s -> %s", (key, label) => expect(formatPeriodLabel(key)).toBe(label));
});

describe("formatFileSize", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1_048_575, "1024.0 KB"],
    [1_048_576, "1.0 MB"],
    [5_500_000, "5.2 MB"],
  ])("formatFileSize(%d) = %s", (bytes, text) => expect(formatFileSize(bytes)).toBe(text));
});
