import { createContext, lazy, memo, Suspense, useContext, useMemo, type ReactNode } from "react";
import { Check, Copy } from "lucide-react";

import { cn } from "../cn";
import { collapsedJsonSummary, flattenText, highlightWork } from "./codeText";
import { FRAME_WORK } from "./formatBudget";
import { PlainCode } from "./PlainCode";
import { copyText, useTimedValue } from "./useTimedValue";

type CopyState = "idle" | "copied" | "error";

// Until the highlighter has loaded, the code shows plain; if it cannot load,
// the code stays plain rather than taking the reply down with it.
const HighlightedCode = lazy(() => import("./HighlightedCode").catch(() => ({ default: PlainCode })));

// Highlighting costs far more than the text it colours: a block that is still
// growing is shown plain until its reply moves past it, and one that would
// take more than a frame stays plain.
const StreamingCode = createContext(false);
export const StillStreamingCode = StreamingCode.Provider;
const highlightable = (code: string) => highlightWork(code) <= FRAME_WORK;

export interface CodeBlockProps {
  children?: ReactNode;
  className?: string;
}

function CodeBlockImpl({ children, className }: CodeBlockProps) {
  const language = className?.replace(/^language-/, "").split(/\s+/)[0] || undefined;
  const code = useMemo(() => flattenText(children).replace(/\n$/, ""), [children]);
  const summary = useMemo(() => collapsedJsonSummary(code), [code]);
  const [copy, showCopy] = useTimedValue<CopyState>("idle");

  const onCopy = async () => {
    if (await copyText(code)) showCopy("copied", 1500);
    else showCopy("error", 2000);
  };

  const copyButton = (
    <button
      type="button"
      onClick={onCopy}
      aria-label="Copy code"
      className={cn(
        "inline-flex items-center gap-1 rounded px-1.5 py-0.5 text-[11px] hover:bg-[var(--theme-glass-bg-hover)]",
        copy === "copied" ? "text-success" : copy === "error" ? "text-danger" : "text-text-muted hover:text-text-primary",
      )}
    >
      {copy === "copied" ? <Check size={12} aria-hidden /> : <Copy size={12} aria-hidden />}
      {copy === "copied" ? "Copied!" : copy === "error" ? "Failed" : "Copy"}
    </button>
  );

  const streaming = useContext(StreamingCode);
  const highlighted = language !== undefined && !streaming && highlightable(code);
  const plain = <PlainCode code={code} />;
  const body = highlighted ? (
    <Suspense fallback={plain}>
      <HighlightedCode code={code} language={language} />
    </Suspense>
  ) : (
    plain
  );

  const withHeader = language !== undefined || copy !== "idle";
  return (
    <div className="group/code relative my-2 overflow-hidden rounded-lg bg-[var(--theme-glass-bg)]" data-testid="code-block">
      {withHeader ? (
        <div className="flex items-center justify-between border-b border-border px-3 py-1 text-[11px] text-text-muted">
          <span className="font-mono">{language ?? ""}</span>
          {copyButton}
        </div>
      ) : (
        <div className="absolute top-1 right-1 z-10 md:opacity-0 md:group-hover/code:opacity-100 md:focus-within:opacity-100">
          {copyButton}
        </div>
      )}
      {summary ? (
        <details>
          <summary className="px-3 py-1.5 text-xs text-text-secondary">{summary}</summary>
          {body}
        </details>
      ) : (
        body
      )}
    </div>
  );
}

export const CodeBlock = memo(CodeBlockImpl);
