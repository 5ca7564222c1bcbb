import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { Button } from "./Button";
import { Modal } from "./Modal";

/** Asks the user about one open edit; resolves true once it was discarded. */
type Ask = () => Promise<boolean>;

const edits = new Set<Ask>();
const listeners = new Set<() => void>();
let asking: Promise<boolean> | null = null;

function register(ask: Ask) {
  edits.add(ask);
  for (const listener of listeners) listener();
}

function unregister(ask: Ask) {
  if (!edits.delete(ask)) return;
  for (const listener of listeners) listener();
}

/**
 * The edits on screen whose text differs from what was loaded. Whatever would
 * take such an edit away (another document picked, the page left, another
 * organisation, a reload, the window closed) asks here first; each edit asks
 * its owner's question.
 */
export const unsavedEdits = {
  any: (): boolean => edits.size > 0,
  subscribe(listener: () => void): () => void {
    listeners.add(listener);
    return () => void listeners.delete(listener);
  },
  getSnapshot: (): boolean => edits.size > 0,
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
  /** Asks about this edit alone; true when nothing is unsaved or the user discarded it. */
  confirmDiscard: () => Promise<boolean>;
}

/**
 * Registers an open edit while `changed`; `discard` drops it once the user
 * chose to. The dialog gives the focus back to what was pressed to leave.
 */
export function useUnsavedEdit(changed: boolean, name: string, discard: () => void): UnsavedEdit {
  const [answer, setAnswer] = useState<((discarded: boolean) => void) | null>(null);
  const discardRef = useRef(discard);
  discardRef.current = discard;
  const askRef = useRef<Ask | null>(null);

  useEffect(() => {
    if (!changed) return;
    let pending: ((discarded: boolean) => void) | null = null;
    const ask: Ask = () =>
      new Promise<boolean>((resolve) => {
        pending = (discarded) => {
          pending = null;
          setAnswer(null);
          if (discarded) {
            // No longer unsaved from this moment: a reload or close that goes
            // on at once must not ask about it again.
            unregister(ask);
            discardRef.current();
          }
          resolve(discarded);
        };
        setAnswer(() => pending);
      });
    register(ask);
    askRef.current = ask;
    return () => {
      unregister(ask);
      if (askRef.current === ask) askRef.current = null;
      // Saved or gone while asked: nothing is lost by going on.
      pending?.(true);
    };
  }, [changed]);

  const keep = useCallback(() => answer?.(false), [answer]);
  const drop = useCallback(() => answer?.(true), [answer]);
  const confirmDiscard = useCallback(() => askRef.current?.() ?? Promise.resolve(true), []);
  return {
    confirmDiscard,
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
