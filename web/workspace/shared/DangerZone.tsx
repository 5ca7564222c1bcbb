import type { ReactNode } from "react";
import { Button, Card, Modal } from "../../ui";
import { ErrorBox } from "./ErrorBox";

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
    <Modal
      open={open}
      onClose={onClose}
      title={title}
      size="sm"
      footer={
        <>
          <Button variant="secondary" onClick={onClose}>
            Cancel
          </Button>
          <Button variant="danger" loading={deleting} onClick={onConfirm}>
            Delete
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <p className="text-sm text-text-secondary">{children}</p>
        {error && <ErrorBox message={error} />}
      </div>
    </Modal>
  );
}
