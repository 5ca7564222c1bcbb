import { useCallback, useEffect, useRef, useState, type KeyboardEvent, type RefObject } from "react";
import { menuItems, nextMenuIndex } from "./menuNavigation";

export interface MenuControls<TTrigger extends HTMLElement, TMenu extends HTMLElement> {
  open: boolean;
  setOpen: (open: boolean) => void;
  /** Closes the menu and puts the focus back on its trigger. */
  close: () => void;
  triggerRef: RefObject<TTrigger | null>;
  menuRef: RefObject<TMenu | null>;
  /** For the element holding trigger and menu: a press outside it closes the menu. */
  areaRef: RefObject<HTMLDivElement | null>;
  triggerProps: {
    "aria-haspopup": "menu";
    "aria-expanded": boolean;
    onClick: () => void;
    onKeyDown: (event: KeyboardEvent<TTrigger>) => void;
  };
  menuProps: { onKeyDown: (event: KeyboardEvent<TMenu>) => void };
}

/**
 * A popup menu that works from the keyboard: opening moves the focus to its
 * first item (ArrowUp on the trigger: its last), the arrow keys, Home and End
 * move between items, Escape closes it and returns the focus to the trigger,
 * Tab closes it and lets the focus move on.
 */
export function useMenu<TTrigger extends HTMLElement = HTMLButtonElement, TMenu extends HTMLElement = HTMLDivElement>(): MenuControls<
  TTrigger,
  TMenu
> {
  const [open, setOpenState] = useState(false);
  const triggerRef = useRef<TTrigger>(null);
  const menuRef = useRef<TMenu>(null);
  const areaRef = useRef<HTMLDivElement>(null);
  const focusOnOpen = useRef<"first" | "last" | null>(null);

  const setOpen = useCallback((next: boolean) => {
    if (next && focusOnOpen.current === null) focusOnOpen.current = "first";
    setOpenState(next);
  }, []);
  const close = useCallback(() => {
    setOpenState(false);
    triggerRef.current?.focus();
  }, []);

  useEffect(() => {
    if (!open || !menuRef.current) return;
    const items = menuItems(menuRef.current);
    const target = focusOnOpen.current === "last" ? items.at(-1) : items[0];
    focusOnOpen.current = null;
    (target ?? menuRef.current).focus();
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const onMouseDown = (event: MouseEvent) => {
      if (areaRef.current && !areaRef.current.contains(event.target as Node)) setOpenState(false);
    };
    document.addEventListener("mousedown", onMouseDown);
    return () => document.removeEventListener("mousedown", onMouseDown);
  }, [open]);

  const onTriggerKeyDown = (event: KeyboardEvent<TTrigger>) => {
    if (event.key === "Escape" && open) {
      event.preventDefault();
      close();
      return;
    }
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      focusOnOpen.current = event.key === "ArrowUp" ? "last" : "first";
      setOpenState(true);
    }
  };

  const onMenuKeyDown = (event: KeyboardEvent<TMenu>) => {
    const menu = menuRef.current;
    if (!menu) return;
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      close();
      return;
    }
    if (event.key === "Tab") {
      setOpenState(false);
      return;
    }
    const items = menuItems(menu);
    const next = nextMenuIndex(event.key, items.indexOf(document.activeElement as HTMLElement), items.length);
    if (next === null) return;
    event.preventDefault();
    items[next].focus();
  };

  return {
    open,
    setOpen,
    close,
    triggerRef,
    menuRef,
    areaRef,
    triggerProps: {
      "aria-haspopup": "menu",
      "aria-expanded": open,
      onClick: () => setOpen(!open),
      onKeyDown: onTriggerKeyDown,
    },
    menuProps: { onKeyDown: onMenuKeyDown },
  };
}
