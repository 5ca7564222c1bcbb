// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formToSave, isWebLink, newDocPath } from "./profileForm";

describe("formToSave", () => {
  it("trims the texts and keeps only complete links, as typed", () => {
    expect(
      formToSave({
        about: "  # About \n",
        description: " One line ",
        links: [
          { label: "Docs", url: " https://docs.example " },
          { label: "Blank url", url: "   " },
          { label: "  ", url: "https://x.example" },
          { label: "Intranet", url: "intranet/home" },
        ],
      }),
    ).toEqual({
      about: "# About",
      description: "One line",
      links: [
        { label: "Docs", url: " https://docs.example " },
        { label: "Intranet", url: "intranet/home" },
      ],
    });
  });
});

describe("isWebLink", () => {
  it.each([
    ["https://a.example", true],
    ["HTTP://a.example", true],
    ["javascript:alert(1)", false],
    ["//a.example", false],
    ["https:/a.example", false],
    ["ftp://a.example", false],
  ])("%s → %s", (url, followed) => {
    expect(isWebLink(url)).toBe(followed);
  });
});

describe("newDocPath", () => {
  it.each([
    ["notes", "notes.md"],
    ["notes.md", "notes.md"],
    ["  guides/setup  ", "guides/setup.md"],
    ["notes.MD", "notes.MD.md"],
  ])("%j is saved as %j", (name, path) => {
    expect(newDocPath(name)).toBe(path);
  });
});
