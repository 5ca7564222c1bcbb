import { useEffect, useRef, type ReactNode } from "react";
import { X } from "lucide-react";

import { ChromeIconButton } from "./ChromeIconButton";
import { SessionList, type SessionListProps } from "./SessionList";

export interface ConversationRailProps extends SessionListProps {
  variant: "rail" | "drawer";
  open?: boolean;
  onClose?: () => void;
  railWidthPx?: number;
  heading?: string;
}

export function ConversationRail({
  variant,
  open = false,
  onClose,
  railWidthPx = 272,
  heading = "Conversations",
  onSelected,
  onNewSession,
  ...listProps
}: ConversationRailProps) {
  const inDrawer = variant === "drawer";
  const list = (
    <SessionList
      {...listProps}
      onSelected={(id) => {
        onSelected?.(id);
        if (inDrawer) onClose?.();
      }}
      onNewSession={() => {
        onNewSession?.();
        if (inDrawer) onClose?.();
      }}
    />
  );
  if (inDrawer) {
    return (
      <ConversationDrawer open={open} onClose={onClose} heading={heading}>
        {list}
      </ConversationDrawer>
    );
  }
  return (
    <aside aria-label={heading} className="flex shrink-0 flex-col border-r border-border bg-surface-1" style={{ width: railWidthPx }}>
      <div className="border-b border-border px-3 py-2.5 text-[11px] font-medium tracking-wider text-text-muted uppercase">{heading}</div>
      <div className="min-h-0 flex-1 overflow-y-auto">{list}</div>
    </aside>
  );
}

const FOCUSABLE = 'button:not([disabled]), [href], input:not([disabled]), [tabindex]:not([tabindex="-1"])';

export interface ConversationDrawerProps {
  open: boolean;
  onClose?: () => void;
  heading: string;
  children?: ReactNode;
}

export function ConversationDrawer({ open, onClose, heading, children }: ConversationDrawerProps) {
  const panel = useRef<HTMLDivElement | null>(null);
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    if (!open) return;
    const returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const focusables = () => Array.from(panel.current?.querySelectorAll<HTMLElement>(FOCUSABLE) ?? []);
    focusables()[0]?.focus();

    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        close.current?.();
        return;
      }
      if (event.key !== "Tab") return;
      const items = focusables();
      if (items.length === 0) return;
      const first = items[0];
      const last = items[items.length - 1];
      const current = document.activeElement;
      if (!panel.current?.contains(current)) {
        event.preventDefault();
        first.focus();
      } else if (event.shiftKey && current === first) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && current === last) {
        event.preventDefault();
        first.focus();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("keydown", onKey);
      returnTo?.focus();
    };
  }, [open]);

  if (!open) return null;
  return (
    <div className="absolute inset-0 z-30">
      <div className="absolute inset-0" style={{ background: "var(--theme-overlay)" }} onClick={() => onClose?.()} data-testid="drawer-backdrop" />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={heading}
        className="shadow-panel absolute top-0 bottom-0 left-0 flex flex-col border-r border-border bg-surface-1"
        style={{ width: "18rem", maxWidth: "calc(100% - 2.5rem)" }}
      >
        <div className="flex items-center justify-between border-b border-border px-3 py-2">
          <span className="text-[11px] font-medium tracking-wider text-text-muted uppercase">{heading}</span>
          {onClose && (
            <ChromeIconButton label="Close conversations" onClick={onClose}>
              <X size={14} />
            </ChromeIconButton>
          )}
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto">{children}</div>
      </div>
    </div>
  );
}
