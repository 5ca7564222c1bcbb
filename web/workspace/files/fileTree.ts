// The tree behind the file views: entries keyed by "/"-separated paths.
import type { SyncFile } from "../../api/groups/sync";

export type FileEntry = SyncFile;

export interface FileTreeNode {
  name: string;
  fullPath: string;
  isFile: boolean;
  file?: FileEntry;
  children: Map<string, FileTreeNode>;
}

const node = (name: string, fullPath: string): FileTreeNode => ({ name, fullPath, isFile: false, children: new Map() });

/**
 * Walks each path from the root, creating folders on the way. A path that is
 * also the prefix of a longer one ends up as a node that is both a file and a
 * folder; the tree view shows it as a folder.
 */
export function buildFileTree(files: readonly FileEntry[]): FileTreeNode {
  const root = node("", "");
  for (const file of files) {
    const segments = file.filePath.split("/");
    let current = root;
    segments.forEach((segment, i) => {
      let child = current.children.get(segment);
      if (!child) {
        child = node(segment, segments.slice(0, i + 1).join("/"));
        current.children.set(segment, child);
      }
      if (i === segments.length - 1) {
        child.isFile = true;
        child.file = file;
      }
      current = child;
    });
  }
  return root;
}

/** A file row is a file with nothing beneath it; anything else shows as a folder. */
export const isFileRow = (n: FileTreeNode): boolean => n.isFile && n.children.size === 0;

/** Folders first, then files, each by name in locale order. */
export function sortedChildren(n: FileTreeNode): FileTreeNode[] {
  return [...n.children.values()].sort((a, b) => {
    const aFile = isFileRow(a);
    if (aFile !== isFileRow(b)) return aFile ? 1 : -1;
    return a.name.localeCompare(b.name);
  });
}

export type FileIconKind = "markdown" | "code" | "plain";

const CODE_ENDINGS = [".ts", ".tsx", ".js", ".json", ".jsonl"];

/** The icon a file gets by the end of its name (letter case counts). */
export function fileIconKind(name: string): FileIconKind {
  if (name.endsWith(".md")) return "markdown";
  if (CODE_ENDINGS.some((ending) => name.endsWith(ending))) return "code";
  return "plain";
}

export type JsonlBlock = { ok: true; text: string } | { ok: false; text: string };

/** One block per non-blank line: pretty JSON where it parses, the raw line where not. */
export function jsonlBlocks(text: string): JsonlBlock[] {
  return text
    .trim()
    .split(/\r?\n/)
    .filter((line) => line.trim() !== "")
    .map((line) => {
      try {
        return { ok: true, text: JSON.stringify(JSON.parse(line), null, 2) };
      } catch {
        return { ok: false, text: line };
      }
    });
}
