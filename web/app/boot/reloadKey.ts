import { unsavedEdits } from "../../ui";

const reloadWindow = () => window.location.reload();

/** Ctrl+R or Cmd+R; with Shift the key reads "R" and is left alone. */
export function isReloadKey(event: Pick<KeyboardEvent, "metaKey" | "ctrlKey" | "key">): boolean {
  return (event.metaKey || event.ctrlKey) && event.key === "r";
}

/** Reloads the page, once an edit still unsaved was let go by the user. */
export async function reloadPage(reload: () => void = reloadWindow): Promise<void> {
  if (await unsavedEdits.confirmLeave()) reload();
}

export function bindReloadKey(reload: () => void = reloadWindow): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isReloadKey(event)) return;
    event.preventDefault();
    void reloadPage(reload);
  };
  document.addEventListener("keydown", onKeyDown);
  return () => document.removeEventListener("keydown", onKeyDown);
}
