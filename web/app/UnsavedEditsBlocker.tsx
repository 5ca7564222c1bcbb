import { useEffect, useSyncExternalStore } from "react";
import { useBlocker } from "react-router";
import { holdWindowClose } from "../native";
import { unsavedEdits } from "../ui";

// A browser asks with its own words before the page goes (a reload, the tab
// or window closed); only whether to ask is the page's.
function askBeforeUnload(event: BeforeUnloadEvent) {
  if (!unsavedEdits.any()) return;
  event.preventDefault();
  event.returnValue = "";
}

/**
 * Holds a way out while an edit is unsaved, and lets it go only once the
 * user discarded it: a move to another page (a link, Back, a tab kept in the
 * address), the window closed or the program quit from the host, and the
 * page unloaded in a browser.
 */
export function UnsavedEditsBlocker(): null {
  const blocker = useBlocker(
    ({ currentLocation, nextLocation }) =>
      (currentLocation.pathname !== nextLocation.pathname || currentLocation.search !== nextLocation.search) && unsavedEdits.any(),
  );
  useEffect(() => {
    if (blocker.state !== "blocked") return;
    let current = true;
    void unsavedEdits.confirmLeave().then((leave) => {
      if (!current) return;
      if (leave) blocker.proceed();
      else blocker.reset();
    });
    return () => {
      current = false;
    };
  }, [blocker]);

  const unsaved = useSyncExternalStore(unsavedEdits.subscribe, unsavedEdits.getSnapshot);
  useEffect(() => {
    if (!unsaved) return;
    window.addEventListener("beforeunload", askBeforeUnload);
    const letClose = holdWindowClose(() => unsavedEdits.confirmLeave());
    return () => {
      window.removeEventListener("beforeunload", askBeforeUnload);
      letClose();
    };
  }, [unsaved]);
  return null;
}
