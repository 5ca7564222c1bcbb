import { useEffect, useRef, useState } from "react";
import { Search, X } from "lucide-react";

export interface ChatSearchBarProps {
  isOpen: boolean;
  onClose: () => void;
  onQueryChange: (query: string) => void;
  resultCount: number;
}

export function ChatSearchBar({ isOpen, onClose, onQueryChange, resultCount }: ChatSearchBarProps) {
  const [query, setQuery] = useState("");
  const field = useRef<HTMLInputElement | null>(null);
  const report = useRef(onQueryChange);
  report.current = onQueryChange;
  const opener = useRef<HTMLElement | null>(null);

  useEffect(() => {
    if (isOpen) {
      opener.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
      field.current?.focus();
    } else {
      setQuery("");
      report.current("");
      // The bar has gone with the focus in it; the focus goes back where the search was opened from.
      const back = opener.current;
      opener.current = null;
      const focused = document.activeElement;
      if (back?.isConnected && (focused === null || focused === document.body)) back.focus();
    }
  }, [isOpen]);

  if (!isOpen) return null;

  const change = (value: string) => {
    setQuery(value);
    onQueryChange(value);
  };

  return (
    <div className="flex items-center gap-2 border-b border-border px-4 py-2" role="search">
      <Search size={14} aria-hidden className="shrink-0 text-text-muted" />
      <input
        ref={field}
        type="search"
        value={query}
        onChange={(e) => change(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.preventDefault();
            onClose();
          }
        }}
        placeholder="Search messages..."
        aria-label="Search messages"
        // The close button clears the search; the engine's own clear button would be a second one.
        className="min-w-0 flex-1 bg-transparent text-sm text-text-primary outline-none placeholder:text-text-muted [&::-webkit-search-cancel-button]:appearance-none"
      />
      {query !== "" && (
        <span className="shrink-0 rounded-full bg-surface-2 px-2 py-0.5 text-[11px] text-text-muted">
          {resultCount} {resultCount === 1 ? "match" : "matches"}
        </span>
      )}
      <button type="button" aria-label="Close search" onClick={onClose} className="rounded p-1 text-text-muted hover:text-text-primary">
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}
