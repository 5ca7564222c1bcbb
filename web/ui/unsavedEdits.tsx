import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { Button } from "./Button";
import { Modal } from "./Modal";

/** Asks the user about one open edit; resolves true once it was discarded. */
type Ask = () => Promise<boolean>;

const edits = new Set<Ask>();
let asking: Promise<boolean> | null = null;

/**
 * The edits on screen whose text differs from what was loaded. Whatever would
 * take such an edit away (another document picked, the page left, another
 * organisation) asks here first; each edit asks its owner's question.
 */
export const unsavedEdits = {
  any: (): boolean => edits.size > 0,
  /** True when nothing is left unsaved, or the user discarded all of it. */
  confirmLeave(): Promise<boolean> {
    if (edits.size === 0) return Promise.resolve(true);
    // A second way out taken while the question is open gets the same answer.
    asking ??= (async () => {
      try {
        for (const ask of [...edits].reverse()) if (!(await ask())) return false;
        return true;
      } finally {
        asking = null;
      }
    })();
    return asking;
  },
};

export interface UnsavedEdit {
  /** The question, for the owner to render; shown only while asked. */
  dialog: ReactNode;
}

/**
 * Registers an open edit while `changed`; `discard` drops it once the user
 * chose to. The dialog gives the focus back to what was pressed to leave.
 */
export function useUnsavedEdit(changed: boolean, name: string, discard: () => void): UnsavedEdit {
  const [answer, setAnswer] = useState<((discarded: boolean) => void) | null>(null);
  const discardRef = useRef(discard);
  discardRef.current = discard;

  useEffect(() => {
    if (!changed) return;
    let pending: ((discarded: boolean) => void) | null = null;
    const ask: Ask = () =>
      new Promise<boolean>((resolve) => {
        pending = (discarded) => {
          pending = null;
          setAnswer(null);
          if (discarded) discardRef.current();
          resolve(discarded);
        };
        setAnswer(() => pending);
      });
    edits.add(ask);
    return () => {
      edits.delete(ask);
      // Saved or gone while asked: nothing is lost by going on.
      pending?.(true);
    };
  }, [changed]);

  const keep = useCallback(() => answer?.(false), [answer]);
  const drop = useCallback(() => answer?.(true), [answer]);
  return {
    dialog: (
      <Modal
        open={answer !== null}
        onClose={keep}
        size="sm"
        title="Discard unsaved changes?"
        footer={
          <>
            <Button variant="secondary" onClick={drop}>
              Discard
            </Button>
            <Button onClick={keep}>Keep editing</Button>
          </>
        }
      >
        <p className="text-sm text-text-secondary">Your changes to {name} have not been saved.</p>
      </Modal>
    ),
  };
}
