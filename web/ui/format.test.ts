// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formatCostUsd, formatDate, formatDateTime, formatFileSize, formatPeriodLabel, formatPriceUsd, readDate, UNKNOWN_DATE } from "./format";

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

describe("dates the platform sent", () => {
  const day = (time: number) => new Date(time).toLocaleDateString();

  it.each<[string, unknown, "ms" | "s", number]>([
    ["a date-time text", "2026-03-05T10:00:00Z", "ms", Date.UTC(2026, 2, 5, 10)],
    ["a day text", "2026-03-05", "ms", Date.UTC(2026, 2, 5)],
    ["milliseconds", Date.UTC(2026, 2, 5), "ms", Date.UTC(2026, 2, 5)],
    ["seconds", Date.UTC(2026, 2, 5) / 1000, "s", Date.UTC(2026, 2, 5)],
    ["the last year that reads", "9999-06-01T00:00:00Z", "ms", Date.UTC(9999, 5, 1)],
  ])("%s reads as its day", (_name, value, unit, time) => {
    expect(readDate(value, unit)?.getTime()).toBe(time);
    expect(formatDate(value, unit)).toBe(day(time));
  });

  it.each<[string, unknown, "ms" | "s"]>([
    ["a text that is no date", "yesterday", "ms"],
    ["an empty text", "", "ms"],
    ["nothing", undefined, "ms"],
    ["null", null, "ms"],
    ["an object", { iso: "2026-03-05" }, "ms"],
    ["an invalid date", new Date(NaN), "ms"],
    ["the year 99999", "+099999-12-31T23:59:59Z", "ms"],
    ["the year 99999 in seconds", 3_093_527_980_799, "s"],
    ["a number beyond any date", 1e300, "s"],
    ["a numeric text read as a year", "12345", "ms"],
  ])("%s shows as an unknown date", (_name, value, unit) => {
    expect(readDate(value, unit)).toBeNull();
    expect(formatDate(value, unit)).toBe(UNKNOWN_DATE);
    expect(formatDateTime(value)).not.toMatch(/Invalid|100000/);
  });
});
