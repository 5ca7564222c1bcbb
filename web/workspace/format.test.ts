// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formatCount, formatListCount, formatWorkspaceDate } from "./format";

describe("formatWorkspaceDate", () => {
  // Noon UTC stays on the same calendar day in every time zone a test runs in.
  it.each([
    ["2026-03-05T12:00:00Z", "5 Mar 2026"],
    ["2025-12-31T12:00:00.000Z", "31 Dec 2025"],
    ["2024-02-29T12:00:00+00:00", "29 Feb 2024"],
    ["not a date", "Unknown date"],
    ["+099999-01-01T00:00:00.000Z", "Unknown date"],
    ["", "Unknown date"],
  ])("%s reads %s", (value, text) => expect(formatWorkspaceDate(value)).toBe(text));
});

describe("formatCount", () => {
  it.each([
    [0, "member", "0 members"],
    [1, "member", "1 member"],
    [2, "member", "2 members"],
    [3, "sub-team", "3 sub-teams"],
    [1, "sub-project", "1 sub-project"],
    [11, "goal", "11 goals"],
  ])("%d %s reads %s", (count, noun, text) => expect(formatCount(count, noun)).toBe(text));
});

describe("formatListCount", () => {
  it.each([
    ["a loaded list counts its records", { data: [1, 2], isError: false }, "2 members"],
    ["a loaded empty list is a true zero", { data: [], isError: false }, "0 members"],
    ["a list that failed has no count", { isError: true }, "— members"],
    ["a failed refresh keeps the count it had", { data: [1], isError: true }, "1 member"],
  ])("%s", (_, list, text) => expect(formatListCount(list, "member")).toBe(text));
});
