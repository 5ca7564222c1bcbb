// @vitest-environment node
import { describe, expect, it } from "vitest";

import { GUESSED_ROW_CHARS, PLAIN_PART_CHARS, PLAIN_PART_LINES, plainParts } from "./plainParts";

const words = (word: string, chars: number) => word.repeat(Math.ceil(chars / word.length));

/** A cut that parts a letter from its accents, the halves of one character, or the pieces of a joined emoji. */
const splitsCharacter = (next: string, before: string) => /^[\p{M}\u200d\udc00-\udfff]/u.test(next) || before.endsWith("\u200d");

describe("text shown plain, in parts", () => {
  it.each([
    ["a 2 MB line with no spaces", "x".repeat(2_000_000)],
    ["a line of accented letters with no spaces", words("e\u0301\u0323a\u0300", 300_000)],
    ["a line of joined emoji", words("👩\u200d💻", 300_000)],
    ["a line of right-to-left words", words("مرحبا بالعالم שלום עולם ", 300_000)],
    ["99,000 lines of pipes", "|\n".repeat(99_000)],
    ["long paragraphs of accented words", words(`${"e\u0301\u0323a\u0300\u0308 ".repeat(40)}\n\n`, 300_000)],
  ])("cuts %s into parts bounded in characters and lines, whole characters each, guessed at the rows they wrap to", (_, text) => {
    const parts = plainParts(text);
    expect(parts.map((part) => part.text).join("")).toBe(text);
    for (const [i, part] of parts.entries()) {
      expect(part.text.length).toBeLessThanOrEqual(PLAIN_PART_CHARS);
      expect(part.text.split("\n").length - 1).toBeLessThanOrEqual(PLAIN_PART_LINES);
      if (i > 0) expect(splitsCharacter(part.text, parts[i - 1].text)).toBe(false);
      // A part laid out takes at least a row per line and per row's worth of characters; guessed smaller, a screen of them is laid out at once.
      expect(part.rows).toBeGreaterThanOrEqual(Math.max(part.text.split("\n").length, Math.ceil(part.text.length / GUESSED_ROW_CHARS)));
    }
  });

  it("ends a part after a line or a word when there is one in its second half", () => {
    const prose = words("plain words of a reply ", 50_000);
    const parts = plainParts(prose).map((part) => part.text);
    expect(parts.slice(0, -1).filter((part) => !part.endsWith(" "))).toEqual([]);
    const lines = words("a line of the reply\n", 50_000);
    expect(plainParts(lines).slice(0, -1).filter((part) => !part.text.endsWith("\n"))).toEqual([]);
  });
});
