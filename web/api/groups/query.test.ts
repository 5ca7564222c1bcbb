// @vitest-environment node
import { describe, expect, it } from "vitest";
import { component, optionalQuery, query } from "./query";

describe("query strings", () => {
  it.each([
    ["form-encodes a space as +", query({ q: "a b" }), "?q=a+b"],
    ["form-encodes a slash and reserved characters", query({ p: "a/b&c=d#e" }), "?p=a%2Fb%26c%3Dd%23e"],
    ["leaves out absent keys", query({ a: undefined, b: null, c: "" }), "?c="],
    ["keeps a bare ? when asked", query({}, { bare: true }), "?"],
    ["writes nothing for no keys", query({}), ""],
    ["drops empty, zero and false from an optional query", optionalQuery({ a: "", b: 0, c: false, d: "x", e: 2 }), "?d=x&e=2"],
  ])("%s", (_label, actual, expected) => {
    expect(actual).toBe(expected);
  });

  it.each([
    ["a b", "a%20b"],
    ["a,b", "a%2Cb"],
    ["\uD800x", "%EF%BF%BDx"],
    ["x\uDC00", "x%EF%BF%BD"],
    ["\uD83D\uDE00", "%F0%9F%98%80"],
  ])("encodes %j as a URI component without throwing", (value, expected) => {
    expect(component(value)).toBe(expected);
  });
});
