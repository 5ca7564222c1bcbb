import { useState } from "react";
import type { KnowledgeDoc } from "../../api/groups/knowledge";
import { Button, Input, Modal, errorText, ErrorMessage, useOnePress, useUnsavedEdit } from "../../ui";
import { newDocPath } from "./profileForm";
import type { SaveDocInput } from "./KnowledgeDocs";

export interface NewDocDialogProps {
  open: boolean;
  onClose: () => void;
  /** The scope's documents, so a name already taken is named before it is written over. */
  docs: readonly KnowledgeDoc[];
  onSaveDoc: (input: SaveDocInput) => Promise<unknown>;
  onCreated: (path: string) => void;
}

const TEXTAREA = "w-full rounded-lg border border-border bg-transparent p-3 font-mono text-sm text-text-primary focus:border-accent focus:outline-none";

export function NewDocDialog({ open, onClose, docs, onSaveDoc, onCreated }: NewDocDialogProps) {
  const [name, setName] = useState("");
  const [content, setContent] = useState("");
  const [note, setNote] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const press = useOnePress();
  const path = newDocPath(name);
  const named = name.trim() !== "";
  const taken = named && docs.some((d) => d.filePath === path);
  const clear = () => {
    setName("");
    setContent("");
    setNote("");
    setError(null);
  };
  const unsaved = useUnsavedEdit(name !== "" || content !== "" || note !== "", named ? path : "the new document", clear);
  const close = () => void unsaved.confirmDiscard().then((discarded) => discarded && onClose());

  const create = () =>
    press(async () => {
      const fileName = path;
      setSaving(true);
      setError(null);
      try {
        await onSaveDoc({ fileName, content, message: note.trim() || undefined });
        clear();
        onClose();
        onCreated(fileName);
      } catch (e) {
        setError(errorText(e, "Save failed"));
      } finally {
        setSaving(false);
      }
    });

  return (
    <>
      <Modal
        open={open}
        onClose={close}
        title="New document"
        size="lg"
        footer={
          <>
            <Button variant="ghost" onClick={close}>
              Cancel
            </Button>
            <Button onClick={create} disabled={!named} loading={saving}>
              Create
            </Button>
          </>
        }
      >
        <div className="space-y-4">
          <Input label="File name" placeholder="overview.md" value={name} onChange={(e) => setName(e.target.value)} />
          {taken && (
            <p role="status" className="text-sm text-amber-600 dark:text-amber-400">
              {path} already exists. Creating it replaces its text with a new revision.
            </p>
          )}
          <label className="block space-y-1.5 text-sm text-text-secondary">
            <span>Content (markdown)</span>
            <textarea rows={12} spellCheck={false} value={content} onChange={(e) => setContent(e.target.value)} className={TEXTAREA} />
          </label>
          <Input label="Change note (optional)" placeholder="Initial draft" value={note} onChange={(e) => setNote(e.target.value)} />
          {error && <ErrorMessage>{error}</ErrorMessage>}
        </div>
      </Modal>
      {unsaved.dialog}
    </>
  );
}
