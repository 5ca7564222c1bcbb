import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { X } from "lucide-react";
import { cn } from "./cn";

export type ModalSize = "sm" | "md" | "lg" | "xl" | "full";

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  title?: ReactNode;
  subtitle?: ReactNode;
  children?: ReactNode;
  footer?: ReactNode;
  size?: ModalSize;
  maxWidth?: string | number;
}

/** Matches the leave transition, after which the dialog unmounts. */
export const MODAL_TRANSITION_MS = 200;

const SIZES: Record<ModalSize, string> = {
  sm: "sm:max-w-md",
  md: "sm:max-w-2xl",
  lg: "max-w-4xl",
  xl: "max-w-6xl",
  full: "max-w-[calc(100vw-32px)]",
};

/** The open dialogs, innermost last: only that one takes back a focus that fell out. */
const openDialogs: HTMLElement[] = [];

/**
 * An action may disable or remove the control that has the focus (a button
 * going busy, a form replaced by its result); the browser then drops the
 * focus to the page body, where Escape and Tab no longer reach the dialog.
 * The innermost open dialog takes such a focus back onto itself.
 */
function useFocusKeptInside(dialogRef: { current: HTMLDivElement | null }, active: boolean) {
  useEffect(() => {
    const dialog = dialogRef.current;
    if (!active || !dialog) return;
    openDialogs.push(dialog);
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const frames = new Set<number>();
    const reclaim = () => {
      if (openDialogs.at(-1) !== dialog) return;
      const focused = document.activeElement;
      if (focused === null || focused === document.body) dialog.focus({ preventScroll: true });
    };
    // Never at once: while the focus moves between two controls it passes the
    // body, and taking it then would steal it from the control being focused.
    // The browser may drop a disabled control's focus only when it next paints,
    // so look once more after that.
    const after = (run: () => void) => {
      const timer = setTimeout(() => {
        timers.delete(timer);
        run();
      }, 0);
      timers.add(timer);
    };
    const reclaimSoon = () => {
      after(reclaim);
      frames.add(requestAnimationFrame(() => after(reclaim)));
    };
    const observer = new MutationObserver(reclaimSoon);
    observer.observe(dialog, { subtree: true, childList: true, attributes: true, attributeFilter: ["disabled"] });
    dialog.addEventListener("focusout", reclaimSoon);
    return () => {
      observer.disconnect();
      dialog.removeEventListener("focusout", reclaimSoon);
      timers.forEach(clearTimeout);
      frames.forEach(cancelAnimationFrame);
      openDialogs.splice(openDialogs.indexOf(dialog), 1);
    };
  }, [dialogRef, active]);
}

const FOCUSABLE =
  'a[href], button:not([disabled]), textarea, input, select, [tabindex]:not([tabindex="-1"])';

export function Modal({ open, onClose, title, subtitle, children, footer, size = "md", maxWidth }: ModalProps) {
  const [mounted, setMounted] = useState(false);
  const [entered, setEntered] = useState(false);
  const dialogRef = useRef<HTMLDivElement>(null);
  const openerRef = useRef<HTMLElement | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const everOpened = useRef(false);
  // Dialogs open inside dialogs: each names itself by its own heading.
  const titleId = useId();

  useEffect(() => {
    const frames: number[] = [];
    const frame = (fn: () => void) => frames.push(requestAnimationFrame(fn));
    if (open) {
      everOpened.current = true;
      if (closeTimer.current) clearTimeout(closeTimer.current);
      closeTimer.current = null;
      openerRef.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
      frame(() => {
        setMounted(true);
        frame(() => setEntered(true));
      });
    } else if (everOpened.current) {
      frame(() => setEntered(false));
      closeTimer.current = setTimeout(() => {
        closeTimer.current = null;
        // A dialog opened from this one (its next step) may hold the focus by now; it keeps it.
        const focused = document.activeElement;
        const dialog = dialogRef.current;
        if (focused === null || focused === document.body || dialog?.contains(focused)) openerRef.current?.focus();
        openerRef.current = null;
        setMounted(false);
        setEntered(false);
      }, MODAL_TRANSITION_MS);
    }
    return () => frames.forEach(cancelAnimationFrame);
  }, [open]);

  useEffect(
    () => () => {
      if (closeTimer.current) clearTimeout(closeTimer.current);
    },
    [],
  );

  // A field that asked for the focus as the dialog mounted keeps it, and with
  // it whatever the user types at once; otherwise the dialog takes the focus,
  // so a screen reader announces it.
  useEffect(() => {
    const dialog = dialogRef.current;
    if (entered && dialog && !dialog.contains(document.activeElement)) dialog.focus();
  }, [entered]);

  useFocusKeptInside(dialogRef, mounted && open);

  useEffect(() => {
    if (!mounted) return;
    const previous = document.body.style.overflow;
    document.body.style.overflow = "hidden";
    return () => {
      document.body.style.overflow = previous;
    };
  }, [mounted]);

  if (!mounted) return null;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape") {
      event.stopPropagation();
      onClose();
      return;
    }
    if (event.key !== "Tab" || !dialogRef.current) return;
    const focusables = [...dialogRef.current.querySelectorAll<HTMLElement>(FOCUSABLE)];
    if (focusables.length === 0) {
      event.preventDefault();
      return;
    }
    const first = focusables[0];
    const last = focusables[focusables.length - 1];
    const active = document.activeElement;
    if (event.shiftKey && (active === first || active === dialogRef.current)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && active === last) {
      event.preventDefault();
      first.focus();
    }
  };

  return createPortal(
    <div
      className={cn(
        "fixed inset-0 z-50 flex items-center justify-center p-4 sm:p-6 transition-all duration-200 ease-out",
        entered ? "bg-[var(--theme-overlay)] backdrop-blur-sm" : "bg-transparent",
      )}
      onClick={onClose}
      onKeyDown={onKeyDown}
      data-testid="modal-layer"
    >
      <div
        ref={dialogRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={title ? titleId : undefined}
        tabIndex={-1}
        onClick={(event) => event.stopPropagation()}
        style={maxWidth !== undefined ? { maxWidth } : undefined}
        className={cn(
          "relative flex w-full max-h-[calc(100vh-32px)] flex-col overflow-hidden rounded-2xl border border-border",
          "bg-surface backdrop-blur-xl shadow-[0_25px_50px_-12px_var(--theme-overlay)] focus:outline-none",
          "transition-all duration-200 ease-out",
          maxWidth === undefined && SIZES[size],
          entered ? "opacity-100 scale-100 translate-y-0" : "opacity-0 scale-95 translate-y-2",
        )}
      >
        <div className="flex items-start gap-3 border-b border-border px-6 py-4">
          <div className="min-w-0 flex-1">
            {title && (
              <h2 id={titleId} className="truncate text-lg font-semibold text-text-primary">
                {title}
              </h2>
            )}
            {subtitle && <p className="text-sm text-text-muted">{subtitle}</p>}
          </div>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="inline-flex h-11 w-11 shrink-0 items-center justify-center rounded-lg text-text-secondary hover:text-text-primary hover:bg-[var(--theme-glass-bg-hover)]"
          >
            <X size={18} aria-hidden="true" />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto p-6">{children}</div>
        {footer && (
          <div className="flex items-center justify-end gap-3 border-t border-border px-6 py-4">{footer}</div>
        )}
      </div>
    </div>,
    document.body,
  );
}
