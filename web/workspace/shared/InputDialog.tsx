import { useId, useState, type FormEvent } from "react";
import { Button, Input, Modal } from "../../ui";
import { ErrorBox } from "./ErrorBox";

/**
 * A small dialog around one text field. The trimmed text goes to `onSubmit`;
 * the field is cleared only when that succeeds, and a failure shows here.
 */
export function InputDialog({
  open,
  title,
  label,
  placeholder,
  submitLabel,
  running,
  error,
  onClose,
  onSubmit,
}: {
  open: boolean;
  title: string;
  label: string;
  placeholder: string;
  submitLabel: string;
  running: boolean;
  error: string | null;
  onClose: () => void;
  onSubmit: (value: string) => Promise<boolean>;
}) {
  const formId = useId();
  const [value, setValue] = useState("");
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!value.trim() || running) return;
    if (await onSubmit(value.trim())) setValue("");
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
          <Button type="submit" form={formId} disabled={!value.trim()} loading={running}>
            {submitLabel}
          </Button>
        </>
      }
    >
      <form id={formId} onSubmit={submit} className="flex flex-col gap-4">
        {error && <ErrorBox message={error} />}
        <Input label={label} placeholder={placeholder} value={value} onChange={(e) => setValue(e.target.value)} autoFocus />
      </form>
    </Modal>
  );
}
