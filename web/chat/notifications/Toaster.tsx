import { X } from "lucide-react";

import { Card, cn } from "../../ui";
import { chatUiStore } from "../store";
import { toastStore, useToasts, type Toast } from "./toastStore";

export type ToasterPosition = "bottom-right" | "bottom-left" | "top-right" | "top-left";

// Bottom-right sits higher, clear of the composer.
const POSITIONS: Record<ToasterPosition, string> = {
  "bottom-right": "bottom-20 right-4",
  "bottom-left": "bottom-4 left-4",
  "top-right": "top-4 right-4",
  "top-left": "top-4 left-4",
};

export interface ToasterProps {
  position?: ToasterPosition;
  onOpenConversation?: (conversationId: string) => void;
}

export function Toaster({ position = "bottom-right", onOpenConversation }: ToasterProps) {
  const toasts = useToasts();
  if (toasts.length === 0) return null;

  const open = (toast: Toast) => {
    chatUiStore.setActiveConversation(toast.conversationId);
    chatUiStore.setMode("panel");
    toastStore.dismiss(toast.id);
    onOpenConversation?.(toast.conversationId);
  };

  return (
    <div className={cn("fixed z-50 flex flex-col gap-2 pointer-events-none", POSITIONS[position])}>
      {toasts.map((toast) => (
        <Card key={toast.id} role="status" variant="raised" padding="p-3" className="pointer-events-auto w-80 flex items-start gap-2">
          <button type="button" className="flex-1 min-w-0 text-left" onClick={() => open(toast)}>
            <span className="block text-sm font-semibold text-text-primary truncate">{toast.title}</span>
            <span className="block text-xs text-text-secondary line-clamp-2">{toast.body}</span>
          </button>
          <button
            type="button"
            aria-label="Dismiss"
            className="shrink-0 p-1 rounded text-text-tertiary hover:text-text-primary"
            onClick={() => toastStore.dismiss(toast.id)}
          >
            <X size={14} aria-hidden />
          </button>
        </Card>
      ))}
    </div>
  );
}
