import { useState, type ReactNode } from "react";
import { Modal } from "../../ui";

export interface AgentResourceDialogProps {
  open: boolean;
  onClose: () => void;
  title: string;
  /** Receives the callback through which the view reports a save in flight. */
  children: (onSavingChange: (saving: boolean) => void) => ReactNode;
}

/**
 * An extra-large dialog around one of the agent's views. While the view
 * reports a save in flight, closing (button, Escape, backdrop) is refused, so
 * the save is never cut off by unmounting its view.
 */
export function AgentResourceDialog({ open, onClose, title, children }: AgentResourceDialogProps) {
  const [saving, setSaving] = useState(false);
  const close = () => {
    if (saving) return;
    onClose();
  };
  return (
    <Modal open={open} onClose={close} title={title} size="xl">
      {open && children(setSaving)}
    </Modal>
  );
}
