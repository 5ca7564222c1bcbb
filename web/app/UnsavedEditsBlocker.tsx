import { useEffect } from "react";
import { useBlocker } from "react-router";
import { unsavedEdits } from "../ui";

/**
 * Holds a move to another page (a link, Back, a tab kept in the address)
 * while an edit is unsaved, and lets it go only once the user discarded it.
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
  return null;
}
