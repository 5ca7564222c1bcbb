import { useEffect, useId, useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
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

/** What opened each mounted dialog, for a dialog opened from inside one that is leaving. */
const openers = new WeakMap<HTMLElement, { current: HTMLElement | null }>();

/**
 * Dialogs overlap while one leaves and the next enters, and they leave in
 * any order; the page's own overflow comes back only when the last one goes.
 */
let scrollLocks = 0;
let pageOverflow = "";

function lockPageScroll() {
  if (scrollLocks++ === 0) {
    pageOverflow = document.body.style.overflow;
    document.body.style.overflow = "hidden";
  }
  return () => {
    if (--scrollLocks === 0) document.body.style.overflow = pageOverflow;
  };
}

const FOCUSABLE =
  'a[href], button:not([disabled]), textarea, input, select, [tabindex]:not([tabindex="-1"])';

/** Where typing goes: text inputs and text areas that accept it. */
const TEXT_FIELD =
  'textarea:not(:disabled):not([readonly]), input:not(:disabled):not([readonly]):is(:not([type]), [type=text], [type=search], [type=email], [type=url], [type=tel], [type=password], [type=number])';

const holdsNoFocus = (focused: Element | null) => focused === null || focused === document.body;

/** Gives the focus to the first text field that takes it (one hidden by its section does not). */
function focusFirstField(dialog: HTMLElement) {
  for (const field of dialog.querySelectorAll<HTMLElement>(TEXT_FIELD)) {
    field.focus();
    if (document.activeElement === field) return;
  }
}

/**
 * Where the focus goes once a dialog is gone: back to what opened it, unless
 * that left the document or lies behind a dialog still open; then to the
 * innermost dialog still open.
 */
function giveFocusBack(dialog: HTMLElement, opener: HTMLElement | null) {
  const focused = document.activeElement;
  const under = openDialogs.filter((open) => open !== dialog).at(-1);
  // A dialog opened from this one (its next step) may hold the focus by now; it
  // keeps it. The dialog under this one holding the focus itself only took back
  // a focus that fell out while this one was leaving: the opener still gets it.
  if (!holdsNoFocus(focused) && !dialog.contains(focused) && focused !== under) return;
  if (opener?.isConnected && !dialog.contains(opener) && (!under || under.contains(opener))) {
    opener.focus({ preventScroll: true });
    if (document.activeElement === opener) return;
  }
  under?.focus({ preventScroll: true });
}

/**
 * An action may disable or remove the control that has the focus (a button
 * going busy, a form replaced by its result); the browser then drops the
 * focus to the page body, where Escape and Tab no longer reach the dialog.
 * The innermost open dialog takes such a focus back onto itself, and hears
 * Escape and Tab pressed while the focus is on the body.
 */
function useFocusKeptInside(dialogRef: { current: HTMLDivElement | null }, active: boolean, onCloseRef: { current: () => void }) {
  useEffect(() => {
    const dialog = dialogRef.current;
    if (!active || !dialog) return;
    openDialogs.push(dialog);
    const innermost = () => openDialogs.at(-1) === dialog;
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const frames = new Set<number>();
    const reclaim = () => {
      if (innermost() && holdsNoFocus(document.activeElement)) dialog.focus({ preventScroll: true });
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
    // Fields that arrive after a read take the focus as they appear, as they
    // would have had they been there at once, unless the user has moved it
    // from the dialog in the meantime (a click, Tab, a field of his choice).
    let moved = false;
    const onMove = (event: Event) => {
      if (event.target !== dialog || event.type === "pointerdown") moved = true;
    };
    const onMutation = () => {
      if (!moved && innermost() && document.activeElement === dialog) focusFirstField(dialog);
      // A focused control that was just disabled is no focus on the move: the
      // browser is about to drop it, so take it now.
      const focused = document.activeElement;
      if (innermost() && focused instanceof HTMLElement && dialog.contains(focused) && focused.matches(":disabled")) {
        dialog.focus({ preventScroll: true });
      }
      reclaimSoon();
    };
    const onPageKey = (event: globalThis.KeyboardEvent) => {
      if (!innermost() || event.defaultPrevented || !holdsNoFocus(document.activeElement)) return;
      if (event.key === "Escape") {
        event.stopPropagation();
        onCloseRef.current();
      } else if (event.key === "Tab") {
        event.preventDefault();
        const focusables = [...dialog.querySelectorAll<HTMLElement>(FOCUSABLE)];
        (event.shiftKey ? focusables.at(-1) : focusables[0])?.focus();
        if (holdsNoFocus(document.activeElement)) dialog.focus({ preventScroll: true });
      }
    };
    const observer = new MutationObserver(onMutation);
    observer.observe(dialog, { subtree: true, childList: true, attributes: true, attributeFilter: ["disabled"] });
    dialog.addEventListener("focusout", reclaimSoon);
    dialog.addEventListener("focusin", onMove);
    dialog.addEventListener("pointerdown", onMove);
    document.addEventListener("keydown", onPageKey);
    return () => {
      observer.disconnect();
      dialog.removeEventListener("focusout", reclaimSoon);
      dialog.removeEventListener("focusin", onMove);
      dialog.removeEventListener("pointerdown", onMove);
      document.removeEventListener("keydown", onPageKey);
      timers.forEach(clearTimeout);
      frames.forEach(cancelAnimationFrame);
      openDialogs.splice(openDialogs.indexOf(dialog), 1);
    };
  }, [dialogRef, active, onCloseRef]);
}

export function Modal({ open, onClose, title, subtitle, children, footer, size = "md", maxWidth }: ModalProps) {
  const [mounted, setMounted] = useState(false);
  const [entered, setEntered] = useState(false);
  const dialogRef = useRef<HTMLDivElement>(null);
  const openerRef = useRef<HTMLElement | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const everOpened = useRef(false);
  // Dialogs open inside dialogs: each names itself by its own heading.
  const titleId = useId();

  // The dialog mounts in the commit that opens it, not on a later frame: a
  // busy page may draw its next frame half a second on, and until the dialog
  // is there what the user types goes to the page. Only the enter transition
  // waits for a frame drawn with the dialog in its start state.
  useLayoutEffect(() => {
    const frames: number[] = [];
    const frame = (fn: () => void) => frames.push(requestAnimationFrame(fn));
    if (open) {
      everOpened.current = true;
      if (closeTimer.current) clearTimeout(closeTimer.current);
      closeTimer.current = null;
      const focused = document.activeElement;
      // A control inside a leaving dialog will be gone when this one closes,
      // so what opened that dialog stands in for it. Opened again while it
      // was leaving itself, its opener is still the one before.
      const leaving = focused?.closest<HTMLElement>("[data-leaving]");
      if (leaving) openerRef.current = openers.get(leaving)?.current ?? null;
      else if (!dialogRef.current?.contains(focused)) openerRef.current = focused instanceof HTMLElement ? focused : null;
      setMounted(true);
      frame(() => frame(() => setEntered(true)));
    } else if (everOpened.current) {
      frame(() => setEntered(false));
      closeTimer.current = setTimeout(() => {
        closeTimer.current = null;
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

  // The first text field takes the focus in the commit that shows the dialog,
  // so nothing typed as it appears is lost; a field that asked for the focus
  // itself keeps it. The focus goes back as the dialog leaves the document,
  // whether it closed or its owner dropped it while open.
  useLayoutEffect(() => {
    const dialog = dialogRef.current;
    if (!mounted || !dialog) return;
    openers.set(dialog, openerRef);
    if (!dialog.contains(document.activeElement)) focusFirstField(dialog);
    // Without a text field the dialog itself takes the focus then, so Escape
    // and Tab pressed before the next frame reach it rather than its opener.
    if (!dialog.contains(document.activeElement)) dialog.focus({ preventScroll: true });
    return () => {
      const opener = openerRef.current;
      giveFocusBack(dialog, opener);
      // React gives the focus back to what held it before this commit, such as
      // the dialog under this one that took a focus fallen out while this one
      // left; once the commit is done, the opener takes it from there.
      queueMicrotask(() => giveFocusBack(dialog, opener));
    };
  }, [mounted]);

  // Once entered, a dialog whose content took no focus (it came in later, or
  // was dropped) holds it itself, so a screen reader announces it.
  useEffect(() => {
    const dialog = dialogRef.current;
    if (entered && dialog && !dialog.contains(document.activeElement)) dialog.focus();
  }, [entered]);

  const onCloseRef = useRef(onClose);
  useLayoutEffect(() => {
    onCloseRef.current = onClose;
  });
  useFocusKeptInside(dialogRef, mounted && open, onCloseRef);

  useEffect(() => {
    if (mounted) return lockPageScroll();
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
        // Set as the update that closes it commits, before any dialog that
        // update opens looks for its opener.
        data-leaving={open ? undefined : ""}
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
