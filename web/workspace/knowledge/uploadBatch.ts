// Uploading many files with a few in flight: every file is tried once, and
// a failure is recorded without stopping the others.

export interface UploadFailure {
  path: string;
  error: string;
}

export interface UploadProgress {
  done: number;
  total: number;
  failures: UploadFailure[];
}

export const UPLOADS_IN_FLIGHT = 3;

/** Where a chosen file goes: its path inside the chosen folder, or its bare name. */
export function uploadPath(file: File): string {
  return file.webkitRelativePath || file.name;
}

/**
 * Runs `upload` over the items from one shared queue with at most `limit`
 * workers. `onProgress` gets a new record after every item, so a reader never
 * sees counts from the middle of an update.
 */
export async function runUploadBatch<T>(
  items: readonly T[],
  pathOf: (item: T) => string,
  upload: (item: T, path: string) => Promise<unknown>,
  onProgress: (progress: UploadProgress) => void,
  limit = UPLOADS_IN_FLIGHT,
): Promise<UploadProgress> {
  let progress: UploadProgress = { done: 0, total: items.length, failures: [] };
  onProgress(progress);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const item = items[next++];
      const path = pathOf(item);
      let failure: UploadFailure | null = null;
      try {
        await upload(item, path);
      } catch (error) {
        failure = { path, error: error instanceof Error ? error.message : "Upload failed" };
      }
      progress = { ...progress, done: progress.done + 1, failures: failure ? [...progress.failures, failure] : progress.failures };
      onProgress(progress);
    }
  };
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, worker));
  return progress;
}

/** The status line's text for a batch. */
export function uploadSummary({ done, total, failures }: UploadProgress): string {
  if (done < total) return `Uploading ${done + 1} of ${total}…`;
  if (failures.length === 0) return `Uploaded ${total} file${total === 1 ? "" : "s"}`;
  return `Uploaded ${total - failures.length} of ${total} — ${failures.length} failed`;
}
