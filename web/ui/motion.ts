/**
 * Marks the root element while the page is hidden, which pauses every
 * animation of the stylesheet (see theme.css). The web engine reports the
 * window minimised, hidden or closed to the tray as a hidden document; an
 * endless pulse left running there would keep the renderer and compositor
 * busy for a window nobody sees.
 */
export const PAGE_HIDDEN_ATTRIBUTE = "data-page-hidden";

export function pauseMotionWhileHidden(doc: Document = document): () => void {
  const apply = () => doc.documentElement.toggleAttribute(PAGE_HIDDEN_ATTRIBUTE, doc.hidden);
  apply();
  doc.addEventListener("visibilitychange", apply);
  return () => doc.removeEventListener("visibilitychange", apply);
}
