// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formatCents, formatSignedUsd, formatUsd, parseUsdCents } from "./money";
import { isBelowMinimum, topUpCents } from "./topUp";

describe("money texts", () => {
  it.each([
    [formatUsd(42.16), "$42.16"],
    [formatUsd(0), "$0.00"],
    [formatSignedUsd(-1.5), "-$1.50"],
    [formatSignedUsd(0), "+$0.00"],
    [formatSignedUsd(25), "+$25.00"],
    [formatCents(500), "$5.00"],
    [formatCents(1), "$0.01"],
    [formatCents(123456), "$1234.56"],
  ])("%s", (actual, expected) => expect(actual).toBe(expected));
});

describe("top-up amount in whole cents", () => {
  it.each([
    ["5", null, 500],
    ["4.99", null, 499],
    // A third decimal cannot reach the platform behind a two-decimal label.
    ["5.005", null, 501],
    ["10.1", null, 1010],
    ["", null, 0],
    ["abc", null, 0],
    ["30", 100, 10000],
  ])("typed %j with preset %j is %i cents", (text, preset, cents) => {
    expect(topUpCents(preset, text)).toBe(cents);
  });

  it.each([
    [0, false],
    [499, true],
    [500, false],
  ])("%i cents below the minimum: %s", (cents, below) => expect(isBelowMinimum(cents)).toBe(below));

  it("parses what the number field holds after the user types a negative value", () => {
    expect(parseUsdCents("-3")).toBe(-300);
  });
});
