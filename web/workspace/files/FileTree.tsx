import { ChevronDown, ChevronRight, File, FileCode, FileText, Folder, FolderOpen } from "lucide-react";
import { memo, useMemo, useState } from "react";
import { cn } from "../../ui";
import { buildFileTree, fileIconKind, isFileRow, sortedChildren, type FileEntry, type FileTreeNode } from "./fileTree";
import { StorageClassBadge } from "./StorageClassBadge";

export interface FileTreeProps {
  files: readonly FileEntry[];
  selectedPath?: string | null;
  onSelectFile: (path: string) => void;
  onSelectFolder?: (path: string) => void;
}

interface RowsProps {
  node: FileTreeNode;
  depth: number;
  selectedPath?: string | null;
  onSelectFile: (path: string) => void;
  onSelectFolder?: (path: string) => void;
}

const indent = (depth: number) => ({ paddingLeft: depth * 16 + 8 });

function FileIcon({ name }: { name: string }) {
  const kind = fileIconKind(name);
  if (kind === "markdown") return <FileText className="h-4 w-4 shrink-0 text-blue-500" aria-hidden="true" />;
  if (kind === "code") return <FileCode className="h-4 w-4 shrink-0 text-yellow-500" aria-hidden="true" />;
  return <File className="h-4 w-4 shrink-0 text-text-muted" aria-hidden="true" />;
}

const Children = memo(function Children({ node, ...rest }: RowsProps) {
  const children = useMemo(() => sortedChildren(node), [node]);
  return (
    <>
      {children.map((child) => (
        <TreeNode key={child.name} node={child} {...rest} />
      ))}
    </>
  );
});

function TreeNode(props: RowsProps) {
  const { node, depth, selectedPath, onSelectFile, onSelectFolder } = props;
  const [open, setOpen] = useState(depth === 0);
  if (isFileRow(node)) {
    const selected = node.fullPath === selectedPath;
    return (
      <li>
        <button
          type="button"
          aria-current={selected ? "true" : undefined}
          onClick={() => onSelectFile(node.fullPath)}
          style={indent(depth)}
          className={cn(
            "flex w-full items-center gap-2 rounded-md py-1.5 pr-2 text-left text-sm",
            selected ? "bg-[var(--theme-accent-soft)] font-medium text-text-primary ring-1 ring-accent" : "text-text-secondary hover:bg-[var(--theme-glass-bg)]",
          )}
        >
          <FileIcon name={node.name} />
          <span className="min-w-0 flex-1 truncate">{node.name}</span>
          {node.file?.storageClass === "GLACIER_IR" && <StorageClassBadge storageClass="GLACIER_IR" />}
        </button>
      </li>
    );
  }
  // A blank segment (a doubled slash) has no row of its own.
  if (node.name === "") return <Children {...props} />;
  const Chevron = open ? ChevronDown : ChevronRight;
  const FolderIcon = open ? FolderOpen : Folder;
  return (
    <li>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => {
          setOpen((o) => !o);
          onSelectFolder?.(node.fullPath);
        }}
        style={indent(depth)}
        className="flex w-full items-center gap-1.5 rounded-md py-1.5 pr-2 text-left text-sm font-medium text-text-primary hover:bg-[var(--theme-glass-bg)]"
      >
        <Chevron className="h-3.5 w-3.5 shrink-0 text-text-muted" aria-hidden="true" />
        <FolderIcon className="h-4 w-4 shrink-0 text-accent" aria-hidden="true" />
        <span className="min-w-0 flex-1 truncate">{node.name}</span>
      </button>
      {open && (
        <ul>
          <Children {...props} depth={depth + 1} />
        </ul>
      )}
    </li>
  );
}

/** Folders and files of a flat path list; closed folders render nothing beneath them. */
export function FileTree({ files, selectedPath, onSelectFile, onSelectFolder }: FileTreeProps) {
  const root = useMemo(() => buildFileTree(files), [files]);
  if (files.length === 0) return <p className="px-2 py-4 text-sm text-text-muted">No files found</p>;
  return (
    <ul aria-label="Files" className="space-y-0.5">
      <Children node={root} depth={0} selectedPath={selectedPath} onSelectFile={onSelectFile} onSelectFolder={onSelectFolder} />
    </ul>
  );
}
