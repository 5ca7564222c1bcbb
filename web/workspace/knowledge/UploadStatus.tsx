import { X } from "lucide-react";
import { cn } from "../../ui";
import { uploadSummary, type UploadProgress } from "./uploadBatch";

/** The batch's counts while it runs, then its summary with the failed paths. */
export function UploadStatus({ progress, onDismiss }: { progress: UploadProgress; onDismiss: () => void }) {
  const finished = progress.done >= progress.total;
  const failed = finished && progress.failures.length > 0;
  return (
    <div role="status" aria-live="polite" className={cn("rounded-lg border border-border px-3 py-2 text-xs", failed ? "text-danger" : "text-text-secondary")}>
      <div className="flex items-center gap-2">
        <span className="flex-1" data-testid="upload-summary">{uploadSummary(progress)}</span>
        {finished && (
          <button type="button" aria-label="Dismiss upload summary" onClick={onDismiss} className="rounded p-1 text-text-secondary hover:text-text-primary">
            <X className="h-3.5 w-3.5" aria-hidden="true" />
          </button>
        )}
      </div>
      {failed && (
        <ul className="mt-1 space-y-0.5">
          {progress.failures.map((f) => (
            <li key={f.path} className="truncate" title={`${f.path}: ${f.error}`} data-testid="upload-failure">
              {f.path}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
