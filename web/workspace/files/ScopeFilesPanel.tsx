import { useRef, useState, type ChangeEvent } from "react";
import { Download, FileText, Trash2, Upload } from "lucide-react";
import { scopeDocumentKeys, useApi, useApiQuery } from "../../api";
import { ErrorMessage, errorText, formatFileSize } from "../../ui";
import { openExternalUrl } from "../../native";
import { Button, Card, EmptyState, IconButton, Skeleton, useOnePress } from "../../ui";
import { answers, SharedFile } from "../records";
import { QueryFailure } from "../shared/QueryList";
import { useInvalidate } from "../shared/useAction";
import { downloadUrlOf, scopeFileTarget, uploadScopeFile, type ScopeType } from "./scopeFiles";

function FilesSkeleton() {
  return (
    <Card role="status" aria-label="Loading files" className="flex flex-col gap-3">
      <Skeleton height="h-4" />
      <Skeleton height="h-4" width="w-2/3" />
    </Card>
  );
}

/** Files shared with a team or project: list, upload, download, delete. */
export function ScopeFilesPanel({ scopeType, scopeId }: { scopeType: ScopeType; scopeId: string }) {
  const target = scopeFileTarget(useApi(), scopeType, scopeId);
  const invalidate = useInvalidate();
  const input = useRef<HTMLInputElement>(null);
  const [uploading, setUploading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const press = useOnePress();
  const files = useApiQuery({
    queryKey: target.key,
    queryFn: () => target.list(),
    answer: answers.sharedFiles,
  });

  const onChoose = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared at once, so choosing the same file again fires a change.
    event.target.value = "";
    if (!file) return;
    setError(null);
    setUploading(true);
    try {
      const failure = await uploadScopeFile(target, file);
      if (failure) setError(failure);
      else invalidate(...scopeDocumentKeys(scopeType, scopeId));
    } finally {
      setUploading(false);
    }
  };

  const download = async (file: SharedFile) => {
    setError(null);
    const result = await target.downloadUrl(file.filePath);
    if (!result.ok) return setError(result.error);
    const url = downloadUrlOf(result.data);
    if (!url) return setError("The download link is not a web address.");
    try {
      await openExternalUrl(url);
    } catch (thrown) {
      setError(errorText(thrown, "The download could not be opened."));
    }
  };

  // Held from the question on, so a second click queued behind the confirmation sends nothing.
  const remove = (file: SharedFile) =>
    press(async () => {
      if (!window.confirm(`Delete ${file.fileName}? This cannot be undone.`)) return;
      setError(null);
      const result = await target.remove(file.filePath);
      if (result.ok) invalidate(...scopeDocumentKeys(scopeType, scopeId));
      else setError(result.error);
    }, file.filePath);

  let list;
  if (files.isPending) list = <FilesSkeleton />;
  else if (files.isError && !files.data) list = <QueryFailure query={files} />;
  else if (!files.data || files.data.length === 0) {
    list = (
      <EmptyState icon={<FileText size={22} aria-hidden="true" />} title="No files yet" description="Upload a file to share it with this scope." />
    );
  } else {
    list = (
      <ul aria-label="Shared files" className="flex flex-col divide-y divide-border rounded-xl border border-border">
        {files.data.map((file) => (
          <li key={file.filePath} className="flex items-center gap-3 px-4 py-2">
            <FileText size={16} aria-hidden="true" className="shrink-0 text-text-secondary" />
            <span className="min-w-0 flex-1 truncate text-sm text-text-primary">{file.fileName}</span>
            <span className="shrink-0 text-xs text-text-secondary">{formatFileSize(file.size ?? 0)}</span>
            <IconButton size="sm" aria-label={`Download ${file.fileName}`} onClick={() => void download(file)}>
              <Download size={16} aria-hidden="true" />
            </IconButton>
            <IconButton size="sm" aria-label={`Delete ${file.fileName}`} className="text-danger! hover:text-danger!" onClick={() => remove(file)}>
              <Trash2 size={16} aria-hidden="true" />
            </IconButton>
          </li>
        ))}
      </ul>
    );
  }

  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center justify-between gap-4">
        <p className="text-sm text-text-secondary">Shared files for this {scopeType}. Readable by member agents.</p>
        <Button size="sm" loading={uploading} onClick={() => input.current?.click()}>
          <Upload size={14} aria-hidden="true" />
          Upload
        </Button>
        <input ref={input} type="file" hidden aria-label="File to upload" onChange={(e) => void onChoose(e)} />
      </div>
      {error && <ErrorMessage variant="box" title="Something went wrong">{error}</ErrorMessage>}
      {files.data && <QueryFailure query={files} />}
      {list}
    </div>
  );
}
