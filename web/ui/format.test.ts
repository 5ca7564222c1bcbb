import { describe, expect, it } from "vitest";
import { formatCostUsd, formatPeriodLabel } from "./format";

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
