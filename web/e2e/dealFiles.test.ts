// @vitest-environment node
import { describe, expect, it } from "vitest";
import { dealFiles } from "./dealFiles.mjs";

const total = (part: string[], times: Record<string, number>, middle: number) =>
  part.reduce((sum, file) => sum + (times[file] ?? middle), 0);

interface DealCase {
  name: string;
  times: Record<string, number>;
  count: number;
  longest: number;
}

describe("dealing browser test files out to parts", () => {
  it.each<DealCase>([
    { name: "one long file against many short ones", times: { a: 100, b: 30, c: 30, d: 30, e: 10 }, count: 2, longest: 100 },
    { name: "even files", times: { a: 10, b: 10, c: 10, d: 10 }, count: 2, longest: 20 },
    { name: "more parts than files", times: { a: 5, b: 3 }, count: 4, longest: 5 },
  ])("$name: every file once, the longest part as short as dealing can make it", ({ times, count, longest }) => {
    const files = Object.keys(times);
    const parts = dealFiles(files, times, count);
    expect(parts.flat().sort()).toEqual([...files].sort());
    expect(parts.length).toBeLessThanOrEqual(count);
    expect(parts.every((part) => part.length > 0)).toBe(true);
    expect(Math.max(...parts.map((part) => total(part, times, 0)))).toBe(longest);
  });

  it("counts a file without a recorded time as the middle one", () => {
    const times = { a: 40, b: 20, c: 10 };
    const parts = dealFiles(["a", "b", "c", "new"], times, 2);
    // Counted as 20, the new file goes beside b rather than beside a.
    expect(parts.map((part) => [...part].sort())).toEqual([["a", "c"], ["b", "new"]]);
  });
});
