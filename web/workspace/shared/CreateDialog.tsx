import { useEffect, useRef, useState } from "react";
import type { QueryKey, UseQueryResult } from "@tanstack/react-query";
import { ErrorMessage, Input } from "../../ui";
import {
  createCheckText,
  createOffered,
  mayStillLand,
  useCreateCheck,
  type ApiError,
  type ApiResult,
  type CallOptions,
  type RecordIdentity,
} from "../../api";
import { DialogForm } from "./DialogForm";
import { nameAndDescription } from "./payload";
import { useAction } from "./useAction";

export interface CreateDialogTexts {
  title: string;
  /** What is made, as a message names it: "team", "sub-project". */
  noun: string;
  nameLabel: string;
  namePlaceholder: string;
  descriptionPlaceholder: string;
}

/**
 * Name and optional description of a new team or project; cancelling or
 * closing forgets both, and gives up on a create still in flight (see
 * `useAction`). A create given up on may still be made: closing has
 * `onUnsettled` watch the list for it, and a create that timed out keeps
 * the dialog checking `level` (where the record would be listed), closed and
 * opened again too, until the record shows, which then counts as created, or
 * is known not to have been made, and only then offers Create again.
 */
export function CreateDialog<Item>({
  open,
  onClose,
  texts,
  create,
  level,
  identity,
  changes,
  onCreated,
  onUnsettled,
}: {
  open: boolean;
  onClose: () => void;
  texts: CreateDialogTexts;
  create: (body: { name: string; description?: string }, options: CallOptions) => Promise<ApiResult<unknown>>;
  level: UseQueryResult<Item[], ApiError>;
  identity: RecordIdentity<Item>;
  /** What a create changes, read again while one given up on may still land. */
  changes: QueryKey;
  /** The create's answer, or the listed record of a create that landed after its time-out. */
  onCreated: (created: unknown) => void;
  onUnsettled: () => void;
}) {
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const { running, error, setError, run, abandon } = useAction();
  const landing = useCreateCheck(level, [changes], identity);
  const { check } = landing;

  const close = () => {
    if (abandon()) onUnsettled();
    // A create that timed out and may still land stays checked: opened again,
    // the dialog still says so and keeps Create off until it is known.
    if (check.state !== "checking" && check.state !== "unknown") landing.clear();
    setName("");
    setDescription("");
    setError(null);
    onClose();
  };

  // A create that timed out and then landed is the one asked for; with the
  // dialog closed meanwhile, the list shows it and nothing else happens.
  const made = check.state === "made" ? check.record : null;
  const finish = useRef({ open, close, onCreated, clear: landing.clear });
  useEffect(() => {
    finish.current = { open, close, onCreated, clear: landing.clear };
  });
  useEffect(() => {
    if (made === null) return;
    const { open, close, onCreated, clear } = finish.current;
    if (!open) return clear();
    close();
    onCreated(made);
  }, [made]);

  const submit = async () => {
    landing.clear();
    const body = nameAndDescription(name, description);
    const sent: { before: ReadonlySet<string> | null } = { before: null };
    const done = await run(async (signal) => {
      const listed = await landing.listed();
      if (!listed.ok) return listed;
      sent.before = listed.data;
      return create(body, { signal });
    });
    if (done.ok) {
      close();
      onCreated(done.data);
    } else if (sent.before && mayStillLand(done.error)) {
      landing.watch(body.name, sent.before);
    }
  };

  const notice = createCheckText(check, texts.noun);
  return (
    <DialogForm
      open={open}
      title={texts.title}
      submitLabel="Create"
      canSubmit={name.trim() !== "" && createOffered(check)}
      running={running}
      error={notice === null ? error : null}
      onClose={close}
      onSubmit={() => void submit()}
    >
      {notice !== null && (
        <ErrorMessage variant="box" onRetry={check.state === "unknown" ? landing.retry : undefined}>
          {notice}
        </ErrorMessage>
      )}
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
