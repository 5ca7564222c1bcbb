/** Ctrl+R or Cmd+R; with Shift the key reads "R" and is left alone. */
export function isReloadKey(event: Pick<KeyboardEvent, "metaKey" | "ctrlKey" | "key">): boolean {
  return (event.metaKey || event.ctrlKey) && event.key === "r";
}

export function bindReloadKey(reload: () => void = () => window.location.reload()): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isReloadKey(event)) return;
    event.preventDefault();
    reload();
  };
  document.addEventListener("keydown", onKeyDown);
  return () => document.removeEventListener("keydown", onKeyDown);
}
