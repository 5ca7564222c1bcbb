import { useId, useState, type FormEvent } from "react";
import { Button, Input, Modal } from "../../ui";
import type { ApiResult } from "../../api";
import { ErrorBox } from "./ErrorBox";
import { nameAndDescription } from "./payload";
import { useAction } from "./useAction";

export interface CreateDialogTexts {
  title: string;
  nameLabel: string;
  namePlaceholder: string;
  descriptionPlaceholder: string;
}

/** Name and optional description of a new team or project; cancelling or closing forgets both. */
export function CreateDialog<T>({
  open,
  onClose,
  texts,
  create,
  onCreated,
}: {
  open: boolean;
  onClose: () => void;
  texts: CreateDialogTexts;
  create: (body: { name: string; description?: string }) => Promise<ApiResult<T>>;
  onCreated: (created: T) => void;
}) {
  const formId = useId();
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const { running, error, setError, run } = useAction();

  const close = () => {
    setName("");
    setDescription("");
    setError(null);
    onClose();
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!name.trim() || running) return;
    const done = await run(() => create(nameAndDescription(name, description)));
    if (!done.ok) return;
    close();
    onCreated(done.data);
  };

  return (
    <Modal
      open={open}
      onClose={close}
      title={texts.title}
      size="sm"
      footer={
        <>
          <Button variant="secondary" onClick={close}>
            Cancel
          </Button>
          <Button type="submit" form={formId} disabled={!name.trim()} loading={running}>
            Create
          </Button>
        </>
      }
    >
      <form id={formId} onSubmit={submit} className="flex flex-col gap-4">
        {error && <ErrorBox message={error} />}
        <Input label={texts.nameLabel} placeholder={texts.namePlaceholder} value={name} onChange={(e) => setName(e.target.value)} autoFocus />
        <Input
          label="Description (optional)"
          placeholder={texts.descriptionPlaceholder}
          value={description}
          onChange={(e) => setDescription(e.target.value)}
        />
      </form>
    </Modal>
  );
}
