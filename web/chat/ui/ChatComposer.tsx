import { useCallback, useEffect, useRef, useState, type ChangeEvent, type ClipboardEvent, type KeyboardEvent } from "react";
import { ArrowUp, Loader2, Paperclip, Square, X } from "lucide-react";

import { cn, errorText, ErrorMessage } from "../../ui";
import type { ChatAttachment } from "../types";
import { uploadAttachments, type GetPresignedUrls } from "./attachments";
import { browseHistory, EMPTY_HISTORY, rememberSent, type ComposerHistory } from "./composerHistory";
import { formatFileSize } from "../../ui/format";
import { htmlToMarkdown } from "./pasteMarkdown";

export interface ChatComposerProps {
  onSend: (text: string, attachments?: ChatAttachment[]) => void;
  disabled?: boolean;
  placeholder?: string;
  isStreaming?: boolean;
  onCancel?: () => void;
  getPresignedUrls?: GetPresignedUrls;
}

const MIN_HEIGHT_PX = 36;
const MAX_HEIGHT_PX = 150;

export function ChatComposer({ onSend, disabled = false, placeholder, isStreaming = false, onCancel, getPresignedUrls }: ChatComposerProps) {
  const [text, setText] = useState("");
  const [files, setFiles] = useState<File[]>([]);
  const [uploading, setUploading] = useState(false);
  const [uploadError, setUploadError] = useState<string | null>(null);
  const history = useRef<ComposerHistory>(EMPTY_HISTORY);
  const input = useRef<HTMLTextAreaElement | null>(null);
  const chooser = useRef<HTMLInputElement | null>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const resize = useCallback(() => {
    const el = input.current;
    if (!el) return;
    el.style.height = "auto";
    el.style.height = `${Math.min(el.scrollHeight, MAX_HEIGHT_PX)}px`;
  }, []);
  useEffect(resize, [text, resize]);

  const canSend = (text.trim() !== "" || files.length > 0) && !disabled && !uploading;

  const send = async () => {
    if (!canSend) return;
    const trimmed = text.trim();
    let attachments: ChatAttachment[] | undefined;
    if (files.length > 0 && getPresignedUrls) {
      setUploading(true);
      setUploadError(null);
      try {
        attachments = await uploadAttachments(files, getPresignedUrls);
      } catch (error) {
        // Nothing is sent; the text and the files stay for another try.
        if (mounted.current) {
          setUploading(false);
          setUploadError(errorText(error, "Upload failed"));
        }
        return;
      }
      if (!mounted.current) return;
      setUploading(false);
    }
    history.current = rememberSent(history.current, trimmed);
    onSend(trimmed, attachments);
    setText("");
    setFiles([]);
    setUploadError(null);
    requestAnimationFrame(() => {
      resize();
      input.current?.focus();
    });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      const step = browseHistory(history.current, event.key, text);
      if (!step) return;
      event.preventDefault();
      history.current = step.history;
      setText(step.text);
      return;
    }
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void send();
      return;
    }
    if (event.key === "Escape" && onCancel) onCancel();
  };

  const onChange = (event: ChangeEvent<HTMLTextAreaElement>) => {
    history.current = { ...history.current, cursor: -1 };
    setText(event.target.value);
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const html = event.clipboardData.getData("text/html");
    if (!html) return;
    event.preventDefault();
    const el = event.currentTarget;
    const markdown = htmlToMarkdown(html);
    const start = el.selectionStart ?? text.length;
    const end = el.selectionEnd ?? text.length;
    const next = text.slice(0, start) + markdown + text.slice(end);
    const caret = start + markdown.length;
    history.current = { ...history.current, cursor: -1 };
    setText(next);
    requestAnimationFrame(() => {
      el.setSelectionRange(caret, caret);
      resize();
    });
  };

  const onFilesChosen = (event: ChangeEvent<HTMLInputElement>) => {
    const chosen = Array.from(event.target.files ?? []);
    if (chosen.length > 0) setFiles((current) => [...current, ...chosen]);
    setUploadError(null);
    // Lets the same file be chosen again.
    event.target.value = "";
  };

  const removeFile = (index: number) => setFiles((current) => current.filter((_, i) => i !== index));

  const shownPlaceholder = placeholder ?? (disabled ? "Connecting..." : "Ask anything...");
  const showStop = isStreaming && !!onCancel;

  return (
    <div className="border-t border-border px-4 py-3" data-testid="chat-composer">
      {files.length > 0 && (
        <ul className="mb-2 flex flex-wrap gap-1.5" aria-label="Attached files">
          {files.map((file, i) => (
            <li key={`${file.name}-${i}`} className="inline-flex items-center gap-1.5 rounded-lg border border-border bg-surface-2 px-2 py-1 text-xs text-text-secondary">
              <span className="max-w-[120px] truncate">{file.name}</span>
              <span className="text-text-muted">{formatFileSize(file.size)}</span>
              <button type="button" aria-label={`Remove ${file.name}`} onClick={() => removeFile(i)} disabled={uploading} className="text-text-muted hover:text-text-primary">
                <X size={12} aria-hidden />
              </button>
            </li>
          ))}
        </ul>
      )}
      {uploadError && (
        <ErrorMessage className="mb-2 text-xs">
          {uploadError}
        </ErrorMessage>
      )}
      <div className="flex items-end gap-2 rounded-2xl border border-border bg-surface-1 px-2 py-1.5 focus-within:border-border-hover">
        {getPresignedUrls && (
          <>
            <button
              type="button"
              aria-label="Attach file"
              title="Attach file"
              onClick={() => chooser.current?.click()}
              disabled={disabled || uploading}
              className="mb-1 rounded-lg p-1.5 text-text-muted hover:text-text-primary disabled:opacity-50"
            >
              <Paperclip size={16} aria-hidden />
            </button>
            <input ref={chooser} type="file" multiple hidden onChange={onFilesChosen} data-testid="composer-file-input" />
          </>
        )}
        <textarea
          ref={input}
          rows={1}
          value={text}
          onChange={onChange}
          onKeyDown={onKeyDown}
          onPaste={onPaste}
          placeholder={shownPlaceholder}
          disabled={disabled || uploading}
          aria-label="Message"
          className="max-h-[150px] min-h-[36px] flex-1 resize-none bg-transparent px-1.5 py-2 text-sm text-text-primary outline-none placeholder:text-text-muted disabled:opacity-60"
          style={{ minHeight: MIN_HEIGHT_PX, maxHeight: MAX_HEIGHT_PX }}
        />
        {showStop ? (
          <button
            type="button"
            aria-label="Stop generating"
            title="Stop"
            onClick={onCancel}
            className="mb-0.5 flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-danger text-white"
          >
            <Square size={12} fill="currentColor" aria-hidden />
          </button>
        ) : (
          <button
            type="button"
            aria-label={uploading ? "Uploading..." : "Send message"}
            onClick={() => void send()}
            disabled={!canSend}
            className={cn(
              "mb-0.5 flex h-8 w-8 shrink-0 items-center justify-center rounded-full text-white transition-opacity",
              canSend ? "opacity-100" : "bg-surface-3 text-text-muted opacity-60",
            )}
            style={canSend ? { background: "var(--theme-gradient-accent)" } : undefined}
          >
            {uploading ? <Loader2 size={14} className="chat-spin" aria-hidden /> : <ArrowUp size={15} aria-hidden />}
          </button>
        )}
      </div>
    </div>
  );
}
