import { describe, expect, it } from "vitest";
import { openEdit, savedText, withoutBom } from "./textForm";

const BOM = "\uFEFF";
/** What a text area makes of a text it is given. */
const asTextArea = (text: string) => text.replace(/\r\n?/g, "\n");

describe("text form", () => {
  it.each<[string, string, string, string]>([
    ["LF stays LF", "a\nb\n", "a\nb\nc\n", "a\nb\nc\n"],
    ["CRLF ends come back on every line, the new one too", "a\r\nb\r\n", "a\nb\nc\n", "a\r\nb\r\nc\r\n"],
    ["lone CR ends come back", "a\rb", "a\rb\nc", "a\rb\rc"],
    ["a byte order mark comes back before the edit", `${BOM}# T\n`, "# Title\n", `${BOM}# Title\n`],
    ["a mark and CRLF together", `${BOM}x\r\ny`, "x\nz", `${BOM}x\r\nz`],
    ["mixed ends take the style most lines use", "a\r\nb\r\nc\nd", "a\nb\nc\nd\ne", "a\r\nb\r\nc\r\nd\r\ne"],
    ["a text of one line is written with LF", "one", "one\ntwo", "one\ntwo"],
    ["an empty text stays without a mark", "", "new", "new"],
  ])("%s", (_name, original, typed, written) => {
    const loaded = openEdit(original);
    expect(loaded.text).toBe(asTextArea(withoutBom(original)));
    expect(savedText(asTextArea(typed), loaded)).toBe(written);
  });

  it.each([["CRLF", "a\r\nb\r\n"], ["a mark", `${BOM}a\nb`], ["mixed ends", "a\r\nb\nc\rd"], ["nothing special", "a\nb"]])(
    "an unchanged save of %s writes the loaded text byte for byte",
    (_name, original) => {
      const loaded = openEdit(original);
      expect(savedText(asTextArea(loaded.text), loaded)).toBe(original);
    },
  );

  it("a 400 KB document of CRLF lines keeps every CR through an edit", () => {
    const lines = Array.from({ length: 5_049 }, (_, i) => `line ${i} ${"x".repeat(70)}`);
    const original = lines.join("\r\n") + "\r\n";
    const loaded = openEdit(original);
    const written = savedText(loaded.text.replace("line 0 ", "line zero "), loaded);
    expect(written.length).toBe(original.length + 3);
    expect(written.split("\r\n")).toHaveLength(5_050);
  });
});
