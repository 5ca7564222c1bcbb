import type { ReactNode } from "react";
import { Button, Card } from "../../ui";
import { DialogForm } from "./DialogForm";

/** The red-titled card that offers deleting a team or project. */
export function DangerZone({ text, actionLabel, onAction }: { text: string; actionLabel: string; onAction: () => void }) {
  return (
    <Card>
      <h2 className="text-base font-semibold text-danger">Danger zone</h2>
      <p className="mt-2 text-sm text-text-secondary">{text}</p>
      <Button variant="ghost" className="mt-4 text-danger!" onClick={onAction}>
        {actionLabel}
      </Button>
    </Card>
  );
}

/** Asks before deleting; a failed delete shows its text here as well, so it is seen where the user acted. */
export function DeleteDialog({
  open,
  title,
  children,
  deleting,
  error,
  onClose,
  onConfirm,
}: {
  open: boolean;
  title: string;
  children: ReactNode;
  deleting: boolean;
  error: string | null;
  onClose: () => void;
  onConfirm: () => void;
}) {
  return (
    <DialogForm open={open} title={title} submitLabel="Delete" submitVariant="danger" running={deleting} error={error} onClose={onClose} onSubmit={onConfirm}>
      <p className="text-sm text-text-secondary">{children}</p>
    </DialogForm>
  );
}
