// @vitest-environment node
import { describe, expect, it } from "vitest";
import { toggleCompare } from "./compareSelection";

describe("toggleCompare", () => {
  it.each<[string[], string, string[]]>([
    [[], "a", ["a"]],
    [["a"], "b", ["a", "b"]],
    [["a", "b"], "c", ["b", "c"]],
    [["b", "a"], "c", ["a", "c"]],
    [["a", "b"], "a", ["b"]],
  ])("%j then %s gives %j", (selected, id, next) => {
    expect(toggleCompare(selected, id)).toEqual(next);
  });
});
