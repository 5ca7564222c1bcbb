import { useId, type FormEvent, type ReactNode } from "react";
import { Button, Modal, ErrorMessage } from "../../ui";
import type { ButtonProps } from "../../ui";

/**
 * A small dialog whose body is one form, with "Cancel" and a submit button in
 * its footer. The submit button is disabled until `canSubmit`, shows the
 * loading state while `running`, and the last failure heads the form.
 */
export function DialogForm({
  open,
  title,
  submitLabel,
  submitVariant = "primary",
  canSubmit = true,
  running,
  error,
  onClose,
  onSubmit,
  children,
}: {
  open: boolean;
  title: string;
  submitLabel: string;
  submitVariant?: ButtonProps["variant"];
  canSubmit?: boolean;
  running: boolean;
  error: string | null;
  onClose: () => void;
  onSubmit: () => void;
  children: ReactNode;
}) {
  const formId = useId();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (canSubmit && !running) onSubmit();
  };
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
          <Button type="submit" form={formId} variant={submitVariant} disabled={!canSubmit} loading={running}>
            {submitLabel}
          </Button>
        </>
      }
    >
      <form id={formId} onSubmit={submit} className="flex flex-col gap-4">
        {error && <ErrorMessage variant="box">{error}</ErrorMessage>}
        {children}
      </form>
    </Modal>
  );
}
