import { useEffect, useRef } from "react";

/** Puts the unread total in front of the page title while it is above zero. */
export function useUnreadTitle({ unreadCount }: { unreadCount: number }): void {
  const plainTitle = useRef<string | null>(null);

  useEffect(() => {
    if (unreadCount > 0) {
      plainTitle.current ??= document.title;
      document.title = `(${unreadCount}) ${plainTitle.current}`;
    }
    // Before the next count and on unmount the plain title goes back, so the
    // prefix is always put on the title without one.
    return () => {
      if (plainTitle.current !== null) {
        document.title = plainTitle.current;
        plainTitle.current = null;
      }
    };
  }, [unreadCount]);
}
