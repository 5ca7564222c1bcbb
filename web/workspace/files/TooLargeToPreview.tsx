import { Download } from "lucide-react";
import { ErrorMessage } from "../../ui";
import { formatBytes } from "./formatBytes";

export type TooLargeToPreviewProps = { size: number } & (
  | { /** A download address the page already holds. */ href: string }
  | {
      /** Asks for the download address and opens it; `downloading` while it runs, `error` when it failed. */
      onDownload: () => void;
      downloading?: boolean;
      error?: string | null;
    }
);

const DOWNLOAD =
  "inline-flex items-center gap-2 rounded-lg bg-accent px-4 py-2 text-white hover:bg-accent-hover disabled:cursor-default disabled:opacity-60";

/** A file the page does not load for showing: it says so and offers the file as a download. */
export function TooLargeToPreview(props: TooLargeToPreviewProps) {
  const label = (
    <>
      <Download className="h-4 w-4" aria-hidden="true" /> Download file ({formatBytes(props.size)})
    </>
  );
  return (
    <div className="flex flex-col items-center gap-3 py-10 text-sm text-text-secondary">
      <p>File is too large for inline preview</p>
      {"href" in props ? (
        <a href={props.href} target="_blank" rel="noopener noreferrer" className={DOWNLOAD}>
          {label}
        </a>
      ) : (
        <>
          <button type="button" className={DOWNLOAD} onClick={props.onDownload} disabled={props.downloading} aria-busy={props.downloading}>
            {label}
          </button>
          {props.error && <ErrorMessage>{props.error}</ErrorMessage>}
        </>
      )}
    </div>
  );
}
