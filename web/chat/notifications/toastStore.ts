// In-window announcements of unread replies.
import { useSyncExternalStore } from "react";
import { notifyListeners } from "../listeners";

export interface Toast {
  /** "toast-", the conversation id, "-" and the unread count that raised it. */
  id: string;
  conversationId: string;
  title: string;
  body: string;
  createdAt: number;
}

export type ToastListener = (toasts: readonly Toast[]) => void;

export const TOAST_AUTO_CLOSE_MS = 6_000;

export class ToastStore {
  private toasts: readonly Toast[] = [];
  private readonly listeners = new Set<ToastListener>();

  constructor(readonly autoCloseMs = TOAST_AUTO_CLOSE_MS) {}

  subscribe = (listener: ToastListener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  getSnapshot = (): readonly Toast[] => this.toasts;

  push(toast: Omit<Toast, "createdAt">): void {
    this.toasts = [...this.toasts, { ...toast, createdAt: Date.now() }];
    this.emit();
    setTimeout(() => this.dismiss(toast.id), this.autoCloseMs);
  }

  dismiss(id: string): void {
    const kept = this.toasts.filter((t) => t.id !== id);
    if (kept.length === this.toasts.length) return;
    this.toasts = kept;
    this.emit();
  }

  clear(): void {
    if (this.toasts.length === 0) return;
    this.toasts = [];
    this.emit();
  }

  emit(): void {
    notifyListeners(this.listeners, this.toasts);
  }
}

/** The toasts of this window. */
export const toastStore = new ToastStore();

export function useToasts(store: ToastStore = toastStore): readonly Toast[] {
  return useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
}
