import { useState } from "react";
import { Input } from "../../ui";
import { mayStillLand, type ApiResult, type CallOptions } from "../../api";
import { DialogForm } from "./DialogForm";
import { nameAndDescription } from "./payload";
import { useAction } from "./useAction";

export interface CreateDialogTexts {
  title: string;
  nameLabel: string;
  namePlaceholder: string;
  descriptionPlaceholder: string;
}

/**
 * Name and optional description of a new team or project; cancelling or
 * closing forgets both, and gives up on a create still in flight (see
 * `useAction`). A create given up on, by the user or by the time limit, may
 * still be made: `onUnsettled` has the list watched for it.
 */
export function CreateDialog<T>({
  open,
  onClose,
  texts,
  create,
  onCreated,
  onUnsettled,
}: {
  open: boolean;
  onClose: () => void;
  texts: CreateDialogTexts;
  create: (body: { name: string; description?: string }, options: CallOptions) => Promise<ApiResult<T>>;
  onCreated: (created: T) => void;
  onUnsettled: () => void;
}) {
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const { running, error, setError, run, abandon } = useAction();

  const close = () => {
    if (abandon()) onUnsettled();
    setName("");
    setDescription("");
    setError(null);
    onClose();
  };

  const submit = async () => {
    const done = await run((signal) => create(nameAndDescription(name, description), { signal }));
    if (!done.ok) {
      if (mayStillLand(done.error)) onUnsettled();
      return;
    }
    close();
    onCreated(done.data);
  };

  return (
    <DialogForm
      open={open}
      title={texts.title}
      submitLabel="Create"
      canSubmit={name.trim() !== ""}
      running={running}
      error={error}
      onClose={close}
      onSubmit={() => void submit()}
    >
      <Input label={texts.nameLabel} placeholder={texts.namePlaceholder} value={name} onChange={(e) => setName(e.target.value)} autoFocus />
      <Input
        label="Description (optional)"
        placeholder={texts.descriptionPlaceholder}
        value={description}
        onChange={(e) => setDescription(e.target.value)}
      />
    </DialogForm>
  );
}
