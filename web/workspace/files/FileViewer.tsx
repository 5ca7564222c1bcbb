import { BADGE_TEXT } from "./badgeText";
import { Archive, Clock, PenLine, Save, X } from "lucide-react";
import { useState } from "react";
import type { SyncFileContent, SyncFileVersion } from "../../api/groups/sync";
import { Badge, Button, Modal, errorText, ErrorMessage, formatDate, formatDateTime, useOnePress, useUnsavedEdit } from "../../ui";
import { openEdit, savedText, withoutBom, type LoadedText } from "../shared/textForm";
import type { FileEntry } from "./fileTree";
import { jsonlBlocks } from "./fileTree";
import { formatBytes } from "./formatBytes";
import { SkeletonStatus } from "./Skeletons";
import { StorageClassBadge } from "./StorageClassBadge";
import { TooLargeToPreview } from "./TooLargeToPreview";

export interface FileViewerProps {
  file: FileEntry;
  content?: Pick<SyncFileContent, "content" | "presignedUrl" | "size"> | null;
  loading: boolean;
  /** Why the content could not be loaded, when it could not. */
  error?: string | null;
  onSave: (text: string) => Promise<unknown>;
  versions?: readonly SyncFileVersion[];
  onLoadVersions: () => void;
  versionsLoading: boolean;
}


function FileBody({ file, text }: { file: FileEntry; text: string }) {
  if (file.filePath.endsWith(".jsonl")) {
    return (
      <div className="space-y-2">
        {jsonlBlocks(text).map((block, i) => (
          <pre
            key={i}
            data-testid="jsonl-block"
            data-valid={block.ok}
            className={
              block.ok
                ? "rounded-md bg-[var(--theme-glass-bg)] p-2 font-mono text-xs whitespace-pre-wrap break-words"
                : "rounded-md bg-[var(--theme-glass-bg)] p-2 font-mono text-xs text-text-secondary whitespace-pre-wrap break-words"
            }
          >
            {block.text}
          </pre>
        ))}
      </div>
    );
  }
  return <pre className="font-mono text-sm whitespace-pre-wrap break-words text-text-primary">{text}</pre>;
}

/**
 * One file: its text (with an editor unless the file is archived), a download
 * for files too large to show, and its versions.
 */
export function FileViewer({ file, content, loading, error, onSave, versions, onLoadVersions, versionsLoading }: FileViewerProps) {
  // An open edit belongs to the file it was opened on; selecting another file drops it.
  const [editingPath, setEditingPath] = useState<string | null>(null);
  const editing = editingPath === file.filePath;
  const [draft, setDraft] = useState("");
  // The text as it was when Edit was pressed, which Save writes back in its own form.
  const [loadedText, setLoadedText] = useState<LoadedText | null>(null);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [historyOpen, setHistoryOpen] = useState(false);
  const press = useOnePress();
  const name = file.filePath.split("/").pop() ?? file.filePath;
  const unsaved = useUnsavedEdit(editing && draft !== loadedText?.text, name, () => setEditingPath(null));

  if (loading) return <SkeletonStatus label="Loading file" heights={["h-6", "h-4", "h-64"]} className="space-y-3 p-4" />;

  const text = content?.content ?? "";
  const archived = file.storageClass === "GLACIER_IR";
  const canEdit = !archived && text !== "" && !editing;

  const startEdit = () => {
    const opened = openEdit(text);
    setLoadedText(opened);
    setDraft(opened.text);
    setSaveError(null);
    setEditingPath(file.filePath);
  };

  const save = () =>
    press(async () => {
      if (loadedText === null) return;
      setSaving(true);
      setSaveError(null);
      try {
        await onSave(savedText(draft, loadedText));
        setEditingPath(null);
      } catch (e) {
        setSaveError(errorText(e, "Save failed"));
      } finally {
        setSaving(false);
      }
    });

  return (
    <div className="flex h-full flex-col">
      <div className="flex flex-wrap items-center gap-2 border-b border-border bg-[var(--theme-glass-bg)] px-4 py-3">
        <h3 className="min-w-0 truncate text-sm font-semibold text-text-primary">{name}</h3>
        <StorageClassBadge storageClass={file.storageClass ?? "STANDARD"} />
        <span className="text-xs text-text-secondary">{formatBytes(file.size)}</span>
        <span className="text-xs text-text-secondary">{formatDate(file.modified)}</span>
        <div className="ml-auto flex items-center gap-2">
          <Button size="sm" variant="ghost" onClick={() => { onLoadVersions(); setHistoryOpen(true); }}>
            <Clock className="h-3.5 w-3.5" aria-hidden="true" /> History
          </Button>
          {canEdit && (
            <Button size="sm" variant="secondary" onClick={startEdit}>
              <PenLine className="h-3.5 w-3.5" aria-hidden="true" /> Edit
            </Button>
          )}
          {editing && (
            <>
              <Button size="sm" onClick={save} loading={saving}>
                <Save className="h-3.5 w-3.5" aria-hidden="true" /> Save
              </Button>
              <Button size="sm" variant="ghost" onClick={() => { setEditingPath(null); setSaveError(null); }}>
                <X className="h-3.5 w-3.5" aria-hidden="true" /> Cancel
              </Button>
            </>
          )}
        </div>
      </div>
      {saveError && <ErrorMessage className="pt-3">{saveError}</ErrorMessage>}
      <div className="min-h-0 flex-1 overflow-auto p-4">
        {editing ? (
          <textarea
            aria-label={`Contents of ${name}`}
            value={draft}
            onChange={(e) => setDraft(e.target.value)}
            spellCheck={false}
            className="h-full min-h-[400px] w-full resize-none rounded-lg border border-border bg-transparent p-3 font-mono text-sm text-text-primary"
          />
        ) : text !== "" ? (
          <FileBody file={file} text={withoutBom(text)} />
        ) : content?.presignedUrl ? (
          <TooLargeToPreview href={content.presignedUrl} size={content.size ?? file.size} />
        ) : (
          <div className="flex flex-col items-center gap-2 py-10 text-sm text-text-secondary">
            {archived && (
              <>
                <Archive className="h-6 w-6 text-blue-500" aria-hidden="true" />
                <p className="text-text-secondary">This file is archived in Glacier IR storage</p>
                <p>Retrieval may take a few minutes</p>
              </>
            )}
            <p>Unable to load file content</p>
            {error && <ErrorMessage>{error}</ErrorMessage>}
          </div>
        )}
      </div>
      {unsaved.dialog}
      <Modal open={historyOpen} onClose={() => setHistoryOpen(false)} title="Version History">
        <p className="mb-3 font-mono text-xs text-text-secondary break-all">{file.filePath}</p>
        {versionsLoading ? (
          <SkeletonStatus label="Loading version history" heights={["h-12", "h-12", "h-12"]} />
        ) : !versions || versions.length === 0 ? (
          <p className="text-sm text-text-secondary">No version history available</p>
        ) : (
          <ul className="space-y-2">
            {versions.map((v, i) => (
              <li
                key={v.versionId}
                className="flex flex-wrap items-center gap-3 rounded-lg border border-border px-3 py-2 text-sm"
                style={{ animation: "fade-slide-up 200ms ease-out both", animationDelay: `${i * 40}ms` }}
              >
                <span className="text-text-primary">{formatDateTime(v.lastModified)}</span>
                <span className="text-text-secondary">{formatBytes(v.size)}</span>
                {v.isLatest && <Badge variant="success" className={BADGE_TEXT}>Latest</Badge>}
                <span className="ml-auto font-mono text-xs text-text-secondary">{v.versionId.slice(0, 8)}</span>
              </li>
            ))}
          </ul>
        )}
      </Modal>
    </div>
  );
}
