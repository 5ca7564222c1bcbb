import { FileText, FolderUp, History, PenLine, Plus, Trash2, Upload } from "lucide-react";
import { useMemo, useRef, useState, type ChangeEvent, type ReactNode } from "react";
import type { KnowledgeDoc, KnowledgeRevision } from "../../api/groups/knowledge";
import { Button, Modal, errorText, ErrorMessage, unsavedEdits, useOnePress, useUnsavedEdit } from "../../ui";
import type { FileEntry } from "../files/fileTree";
import { FileTree } from "../files/FileTree";
import { formatBytes } from "../files/formatBytes";
import { SkeletonStatus } from "../files/Skeletons";
import { TooLargeToPreview } from "../files/TooLargeToPreview";
import { openEdit, savedText, withoutBom, type LoadedText } from "../shared/textForm";
import { DocEditor, MAX_EDITED_CHARS, PlainDocText } from "./DocText";
import { KnowledgeMarkdown } from "./KnowledgeMarkdown";
import { NewDocDialog } from "./NewDocDialog";
import { isMarkdownPath } from "./profileForm";
import { RevisionHistory } from "./RevisionHistory";
import { runUploadBatch, uploadPath, type UploadProgress } from "./uploadBatch";
import { UploadStatus } from "./UploadStatus";

export interface SaveDocInput {
  fileName: string;
  content: string;
  message?: string;
}

export interface KnowledgeDocsProps {
  docs: readonly KnowledgeDoc[];
  docsLoading: boolean;
  docsError?: string | null;
  /** Reads the document list again after a failed load. */
  onRetryDocs?: () => unknown;
  /** The list stopped short of the platform's end; shown above what arrived. */
  docsUnfinished?: string | null;
  selectedPath: string | null;
  onSelectDoc: (path: string | null) => void;
  /** The selected document's text; absent until it loaded successfully. */
  docContent?: string;
  docContentLoading: boolean;
  docContentError?: string | null;
  /** The selected document is too large to read here: it is offered as a download instead. */
  docContentTooLarge?: boolean;
  /** Reads the selected document's text again after a failure. */
  onRetryDocContent?: () => void;
  /** Opens a download of the document at the path (outside the app); fails by throwing. */
  onDownloadDoc?: (path: string) => Promise<unknown>;
  onSaveDoc: (input: SaveDocInput) => Promise<unknown>;
  onUploadDoc: (file: File, options: { relativePath: string }) => Promise<unknown>;
  onDeleteDoc: (path: string) => Promise<unknown>;
  revisions: readonly KnowledgeRevision[];
  revisionsLoading: boolean;
  revisionsError?: string | null;
  onLoadRevisions: () => void;
  onRestore: (versionId: string) => Promise<unknown>;
  renderDiff: (older: KnowledgeRevision, newer: KnowledgeRevision) => ReactNode;
}

const docEntry = (d: KnowledgeDoc): FileEntry => ({ filePath: d.filePath, size: d.size, modified: d.updatedAt, contentHash: "", storageClass: "STANDARD" });
const ignoreFolder = () => {};

export function KnowledgeDocs(props: KnowledgeDocsProps) {
  const { docs, docsLoading, docsError, onRetryDocs, docsUnfinished, selectedPath, onSelectDoc, onUploadDoc } = props;
  const entries = useMemo(() => docs.map(docEntry), [docs]);
  const [newOpen, setNewOpen] = useState(false);
  const [progress, setProgress] = useState<UploadProgress | null>(null);
  const filesInput = useRef<HTMLInputElement>(null);
  const folderInput = useRef<HTMLInputElement>(null);
  const selected = docs.find((d) => d.filePath === selectedPath);
  // Another document takes the open edit's place only once the user let it go.
  const pick = (path: string | null) => {
    if (path === selectedPath) return;
    void unsavedEdits.confirmLeave().then((leave) => leave && onSelectDoc(path));
  };

  const startBatch = (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    // Cleared at once, so choosing the same files again starts a new batch.
    event.target.value = "";
    if (files.length === 0) return;
    void runUploadBatch(files, uploadPath, (file, relativePath) => onUploadDoc(file, { relativePath }), setProgress);
  };

  return (
    <div className="grid min-h-[60vh] grid-cols-1 gap-4 lg:grid-cols-3">
      <div className="space-y-3">
        <div className="flex items-center gap-2">
          <h2 className="flex-1 whitespace-nowrap text-xs font-semibold tracking-wide text-text-secondary uppercase">Docs ({docs.length})</h2>
          <Button size="sm" variant="ghost" onClick={() => setNewOpen(true)}>
            <Plus className="h-3.5 w-3.5" aria-hidden="true" /> New
          </Button>
          <Button size="sm" variant="ghost" title="Upload one or more files" onClick={() => filesInput.current?.click()}>
            <Upload className="h-3.5 w-3.5" aria-hidden="true" /> Upload
          </Button>
          <Button size="sm" variant="ghost" title="Upload a whole folder (nested structure preserved)" onClick={() => folderInput.current?.click()}>
            <FolderUp className="h-3.5 w-3.5" aria-hidden="true" /> Folder
          </Button>
          <input ref={filesInput} type="file" multiple hidden onChange={startBatch} data-testid="upload-files" />
          <input
            ref={folderInput}
            type="file"
            multiple
            hidden
            onChange={startBatch}
            data-testid="upload-folder"
            {...{ webkitdirectory: "", directory: "" }}
          />
        </div>
        {progress && <UploadStatus progress={progress} onDismiss={() => setProgress(null)} />}
        <div className="max-h-[70vh] overflow-auto">
          {docsLoading ? (
            <SkeletonStatus label="Loading documents" heights={Array(6).fill("h-7")} />
          ) : docsError ? (
            <ErrorMessage onRetry={onRetryDocs}>{docsError}</ErrorMessage>
          ) : (
            <>
              {docsUnfinished && <ErrorMessage className="mb-2">{docsUnfinished}</ErrorMessage>}
              <FileTree files={entries} selectedPath={selectedPath} onSelectFile={pick} onSelectFolder={ignoreFolder} />
            </>
          )}
        </div>
      </div>
      <div className="lg:col-span-2">
        {selected ? (
          <SelectedDoc key={selected.filePath} doc={selected} {...props} />
        ) : (
          <div className="flex h-full min-h-[200px] items-center justify-center rounded-xl border border-dashed border-border text-sm text-text-secondary">
            Select a document to view
          </div>
        )}
      </div>
      <NewDocDialog open={newOpen} onClose={() => setNewOpen(false)} docs={docs} onSaveDoc={props.onSaveDoc} onCreated={pick} />
    </div>
  );
}

/** One document; keyed by its path, so an open edit never follows the selection elsewhere. */
function SelectedDoc({ doc, docContent, docContentLoading, docContentError, docContentTooLarge, onRetryDocContent, onDownloadDoc, onSaveDoc, onDeleteDoc, onSelectDoc, revisions, revisionsLoading, revisionsError, onLoadRevisions, onRestore, renderDiff }: KnowledgeDocsProps & { doc: KnowledgeDoc }) {
  const [draft, setDraft] = useState<string | null>(null);
  // The text as it was when Edit was pressed, which Save writes back in its own form.
  const [loadedText, setLoadedText] = useState<LoadedText | null>(null);
  const [saving, setSaving] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [actionError, setActionError] = useState<string | null>(null);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [downloading, setDownloading] = useState(false);
  const [downloadError, setDownloadError] = useState<string | null>(null);
  const press = useOnePress();
  const markdown = isMarkdownPath(doc.filePath);
  const editing = draft !== null;
  // Only text that really loaded may be edited: saving over a failed or
  // pending load would replace the stored document with an empty one.
  const loaded = !docContentLoading && !docContentTooLarge && docContent !== undefined;
  const unsaved = useUnsavedEdit(draft !== null && draft !== loadedText?.text, doc.fileName, () => setDraft(null));

  const save = () =>
    press(async () => {
      if (draft === null || loadedText === null) return;
      setSaving(true);
      setActionError(null);
      try {
        await onSaveDoc({ fileName: doc.filePath, content: savedText(draft, loadedText) });
        setDraft(null);
      } catch (e) {
        setActionError(errorText(e, "Save failed"));
      } finally {
        setSaving(false);
      }
    });

  const startEdit = () => {
    const text = openEdit(docContent ?? "");
    setActionError(null);
    setLoadedText(text);
    setDraft(text.text);
  };

  const remove = () =>
    press(async () => {
      setDeleting(true);
      setActionError(null);
      try {
        await onDeleteDoc(doc.filePath);
        setConfirmDelete(false);
        onSelectDoc(null);
      } catch (e) {
        setActionError(errorText(e, "Delete failed"));
      } finally {
        setDeleting(false);
      }
    });

  const download = () =>
    press(async () => {
      if (!onDownloadDoc) return;
      setDownloading(true);
      setDownloadError(null);
      try {
        await onDownloadDoc(doc.filePath);
      } catch (e) {
        setDownloadError(errorText(e, "The download could not be opened."));
      } finally {
        setDownloading(false);
      }
    }, "download");

  let body: ReactNode;
  if (docContentLoading) body = <SkeletonStatus label="Loading document" heights={["h-5", "h-4", "h-4", "h-4"]} />;
  else if (editing) body = <DocEditor label={`Contents of ${doc.fileName}`} draft={draft} onChange={setDraft} />;
  else if (docContentTooLarge) body = <TooLargeToPreview size={doc.size} onDownload={download} downloading={downloading} error={downloadError} />;
  else if (docContent === undefined) {
    body = (
      <div className="space-y-2 text-sm">
        <p className="text-text-secondary">Unable to load document content.</p>
        {docContentError && <ErrorMessage onRetry={onRetryDocContent}>{docContentError}</ErrorMessage>}
      </div>
    );
  } else if (markdown) body = <KnowledgeMarkdown text={withoutBom(docContent)} />;
  else body = <PlainDocText text={withoutBom(docContent)} />;

  return (
    <div className="glass-card space-y-4 rounded-xl p-4" data-testid="knowledge-doc">
      <div className="flex flex-wrap items-center gap-2">
        <FileText className="h-4 w-4 text-blue-500" aria-hidden="true" />
        <h3 className="min-w-0 truncate text-sm font-semibold text-text-primary">{doc.fileName}</h3>
        <span className="text-xs text-text-secondary">{formatBytes(doc.size)}</span>
        <div className="ml-auto flex flex-wrap items-center gap-2">
          <Button size="sm" variant="ghost" onClick={() => { onLoadRevisions(); setHistoryOpen(true); }}>
            <History className="h-3.5 w-3.5" aria-hidden="true" /> History
          </Button>
          {markdown && !editing && loaded &&
            ((docContent ?? "").length > MAX_EDITED_CHARS ? (
              <span className="text-xs text-text-secondary">Too large to edit here</span>
            ) : (
              <Button size="sm" variant="secondary" onClick={startEdit}>
                <PenLine className="h-3.5 w-3.5" aria-hidden="true" /> Edit
              </Button>
            ))}
          {editing && (
            <>
              <Button size="sm" onClick={save} loading={saving}>
                Save
              </Button>
              <Button size="sm" variant="ghost" onClick={() => { setDraft(null); setActionError(null); }}>
                Cancel
              </Button>
            </>
          )}
          {!editing &&
            (confirmDelete ? (
              <>
                <Button size="sm" variant="danger" loading={deleting} onClick={remove}>
                  Confirm delete
                </Button>
                <Button size="sm" variant="ghost" onClick={() => { setConfirmDelete(false); setActionError(null); }}>
                  Cancel
                </Button>
              </>
            ) : (
              <Button size="sm" variant="ghost" aria-label="Delete document" className="text-danger" onClick={() => setConfirmDelete(true)}>
                <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
              </Button>
            ))}
        </div>
      </div>
      {actionError && <ErrorMessage>{actionError}</ErrorMessage>}
      {body}
      {unsaved.dialog}
      <Modal open={historyOpen} onClose={() => setHistoryOpen(false)} title="Revision History">
        <p className="mb-3 font-mono text-xs text-text-secondary break-all">{doc.filePath}</p>
        {historyOpen && (
          <RevisionHistory revisions={revisions} loading={revisionsLoading} error={revisionsError} onRestore={onRestore} renderDiff={renderDiff} />
        )}
      </Modal>
    </div>
  );
}
