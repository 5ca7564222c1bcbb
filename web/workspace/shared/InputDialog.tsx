import { useState } from "react";
import { Input } from "../../ui";
import { DialogForm } from "./DialogForm";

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
  const [value, setValue] = useState("");
  const submit = async () => {
    if (await onSubmit(value.trim())) setValue("");
  };
  return (
    <DialogForm
      open={open}
      title={title}
      submitLabel={submitLabel}
      canSubmit={value.trim() !== ""}
      running={running}
      error={error}
      onClose={onClose}
      onSubmit={() => void submit()}
    >
      <Input label={label} placeholder={placeholder} value={value} onChange={(e) => setValue(e.target.value)} autoFocus />
    </DialogForm>
  );
}
