export { buildFileTree, fileIconKind, jsonlBlocks, type FileEntry, type FileTreeNode } from "./fileTree";
export { formatBytes } from "./formatBytes";
export { StorageClassBadge } from "./StorageClassBadge";
export { FileTree, type FileTreeProps } from "./FileTree";
export { FileViewer, type FileViewerProps } from "./FileViewer";
