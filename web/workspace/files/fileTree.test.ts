// @vitest-environment node
import { describe, expect, it } from "vitest";
import { buildFileTree, fileIconKind, isFileRow, jsonlBlocks, sortedChildren, type FileEntry, type FileTreeNode } from "./fileTree";

const entry = (filePath: string): FileEntry => ({ filePath, size: 1, modified: "2026-01-01T00:00:00Z", storageClass: "STANDARD" });

/** The tree as the view lists it: "name/" for folder rows, nested by indentation. */
function outline(n: FileTreeNode, depth = 0): string[] {
  return sortedChildren(n).flatMap((child) =>
    isFileRow(child)
      ? [`${"  ".repeat(depth)}${child.name}`]
      : [`${"  ".repeat(depth)}${child.name}/`, ...outline(child, depth + 1)],
  );
}

describe("buildFileTree and its order", () => {
  it.each<[string, string[], string[]]>([
    ["folders come before files", ["x.md", "docs/a.md"], ["docs/", "  a.md", "x.md"]],
    ["each group by name", ["b.md", "a.md", "z/1.md", "c/2.md"], ["c/", "  2.md", "z/", "  1.md", "a.md", "b.md"]],
    ["a path that is both file and folder is a folder", ["a/b.md", "a/b.md/c.txt"], ["a/", "  b.md/", "    c.txt"]],
    ["the same, longer path first", ["a/b.md/c.txt", "a/b.md"], ["a/", "  b.md/", "    c.txt"]],
    ["a doubled slash makes an empty segment", ["a//b.md"], ["a/", "  /", "    b.md"]],
    ["no files, no rows", [], []],
  ])("%s", (_name, paths, expected) => {
    expect(outline(buildFileTree(paths.map(entry)))).toEqual(expected);
  });

  it("keeps full paths and attaches the entry to the last segment", () => {
    const file = entry("guides/setup/intro.md");
    const root = buildFileTree([file]);
    const setup = root.children.get("guides")!.children.get("setup")!;
    expect(setup).toMatchObject({ fullPath: "guides/setup", isFile: false });
    expect(setup.children.get("intro.md")).toMatchObject({ fullPath: "guides/setup/intro.md", isFile: true, file });
  });

  it("a node that is both keeps the entry of its own path", () => {
    const own = entry("a/b.md");
    const node = buildFileTree([entry("a/b.md/c.txt"), own]).children.get("a")!.children.get("b.md")!;
    expect(node.isFile).toBe(true);
    expect(node.file).toBe(own);
  });
});

describe("fileIconKind", () => {
  it.each([
    ["notes.md", "markdown"],
    ["NOTES.MD", "plain"],
    ["app.tsx", "code"],
    ["data.jsonl", "code"],
    ["config.json", "code"],
    ["image.png", "plain"],
    ["archive.md.gz", "plain"],
  ])("%s gets the %s icon", (name, kind) => {
    expect(fileIconKind(name)).toBe(kind);
  });
});

describe("jsonlBlocks", () => {
  it("one block per non-blank line, malformed lines kept as they are", () => {
    expect(jsonlBlocks('\n{"a":1}\n\n  \nnot json\n[1,2]\n')).toEqual([
      { ok: true, text: '{\n  "a": 1\n}' },
      { ok: false, text: "not json" },
      { ok: true, text: "[\n  1,\n  2\n]" },
    ]);
  });
});
