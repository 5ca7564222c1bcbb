import { useRef, useState } from "react";
import type { QueryKey, UseQueryResult } from "@tanstack/react-query";
import { Button, ErrorMessage, Input, StatusMessage } from "../../ui";
import {
  createCheckFailed,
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
 * `onUnsettled` watch the list for it. A create that timed out is checked
 * in `level` (where the record would be listed) by every create dialog of
 * that level, this one closed and opened again or another opened later, and
 * Create stays off for the while it may land. A record of its name that
 * shows meanwhile may be another's: it is offered to open, not taken as the
 * one created.
 */
export function CreateDialog<Item>({
  open,
  onClose,
  texts,
  create,
  level,
  levelKey,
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
  /** The query key of `level`: a timed-out create is remembered for it. */
  levelKey: QueryKey;
  identity: RecordIdentity<Item>;
  /** What a create changes, read again while one given up on may still land. */
  changes: QueryKey;
  /** The create's answer, or the listed record the user opened after a create timed out. */
  onCreated: (created: unknown) => void;
  onUnsettled: () => void;
}) {
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const { running, error, setError, run, abandon } = useAction();
  const landing = useCreateCheck(level, [changes], identity, levelKey);
  const { check } = landing;

  // The create on its way to the platform: what a check needs if it is given up on.
  const out = useRef<{ name: string; before: ReadonlySet<string> } | null>(null);

  const close = () => {
    const left = out.current;
    const abandoned = abandon();
    // A create that may still land stays checked: opened again, the dialog still says so.
    if (createOffered(check)) landing.clear();
    if (abandoned) {
      // Its request is cancelled, but the platform may have had it already.
      if (left) landing.watch(left.name, left.before, "left");
      onUnsettled();
    }
    setName("");
    setDescription("");
    setError(null);
    onClose();
  };

  const openFound = (record: Item) => {
    landing.clear();
    close();
    onCreated(record);
  };

  const submit = async () => {
    landing.clear();
    const body = nameAndDescription(name, description);
    const sent: { before: ReadonlySet<string> | null } = { before: null };
    const done = await run(async (signal) => {
      const listed = await landing.listed();
      if (!listed.ok) return listed;
      sent.before = listed.data;
      const mine = { name: body.name, before: listed.data };
      out.current = mine;
      try {
        return await create(body, { signal });
      } finally {
        if (out.current === mine) out.current = null;
      }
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
      {notice !== null &&
        (createCheckFailed(check) ? (
          <ErrorMessage variant="box" onRetry={check.state === "unknown" ? landing.retry : undefined}>
            {notice}
          </ErrorMessage>
        ) : (
          <StatusMessage
            action={
              check.state === "found" && (
                <Button variant="secondary" size="sm" onClick={() => openFound(check.record)}>
                  {`Open ${texts.noun}`}
                </Button>
              )
            }
          >
            {notice}
          </StatusMessage>
        ))}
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
