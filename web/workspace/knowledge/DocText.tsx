import { useEffect, useState } from "react";
import { PlainText } from "../../chat/ui";
import { KnowledgeMarkdown } from "./KnowledgeMarkdown";

/**
 * The longest text offered for editing. The browser's own text area lays out
 * its whole text again on every key, at about a millisecond per 10,000
 * characters: a longer text would make each key wait.
 */
export const MAX_EDITED_CHARS = 512 * 1024;
/** Up to this many characters, the editor's preview follows every key. */
export const LIVE_PREVIEW_CHARS = 10_000;
/** A longer text is previewed once typing has paused this long. */
export const PREVIEW_PAUSE_MS = 400;

/**
 * What the preview shows of the edited text: the text itself while it is
 * short; a longer one as it stood at the last pause in typing, so that a key
 * costs the editor alone and not a preview of the whole document.
 */
export function usePreviewText(draft: string): string {
  const live = draft.length <= LIVE_PREVIEW_CHARS;
  const [paused, setPaused] = useState(draft);
  useEffect(() => {
    if (live) return;
    const timer = setTimeout(() => setPaused(draft), PREVIEW_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [draft, live]);
  return live ? draft : paused;
}

/** A document that is not Markdown: its text as it is, in parts the browser lays out only near the view. */
export function PlainDocText({ text }: { text: string }) {
  return (
    <div className="font-mono text-sm break-words text-text-primary" data-testid="doc-text">
      <PlainText text={text} />
    </div>
  );
}

const EDITOR = "min-h-[400px] w-full resize-y rounded-lg border border-border bg-transparent p-3 font-mono text-sm text-text-primary focus:border-accent focus:outline-none";

export interface DocEditorProps {
  label: string;
  draft: string;
  onChange: (text: string) => void;
}

/** The Markdown editor beside its preview. */
export function DocEditor({ label, draft, onChange }: DocEditorProps) {
  const preview = usePreviewText(draft);
  return (
    <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
      <textarea aria-label={label} spellCheck={false} value={draft} onChange={(e) => onChange(e.target.value)} className={EDITOR} />
      <div className="max-h-[80vh] min-h-[400px] overflow-auto rounded-lg border border-border p-3" aria-label="Preview">
        <KnowledgeMarkdown text={preview} />
      </div>
    </div>
  );
}
