import { useEffect, useState } from "react";

import { onNativeEvent } from "../../native";
import { chatUiStore } from "../store";

/** Whether the window has the focus, from the page's own events and the host's. */
export function useWindowFocused(): boolean {
  const [focused, setFocused] = useState(true);
  useEffect(() => {
    const onFocus = () => setFocused(true);
    const onBlur = () => setFocused(false);
    window.addEventListener("focus", onFocus);
    window.addEventListener("blur", onBlur);
    const unlisten = onNativeEvent((event) => {
      if (event.type === "window-focus") setFocused(true);
      else if (event.type === "window-blur") setFocused(false);
    });
    return () => {
      window.removeEventListener("focus", onFocus);
      window.removeEventListener("blur", onBlur);
      unlisten();
    };
  }, []);
  return focused;
}

/**
 * Makes the conversation the store's visible one, and reads it, while the
 * window is shown and focused; every message that arrives meanwhile is read
 * at once. Hidden, unfocused or gone, it stops being the visible one.
 */
export function useVisibleConversation(conversationId: string, focused: boolean, messageCount: number): void {
  useEffect(() => {
    const clearIfMine = () => {
      if (chatUiStore.getSnapshot().visibleConversationId === conversationId) chatUiStore.setVisibleConversation(null);
    };
    const update = () => {
      if (document.visibilityState === "visible" && focused) {
        chatUiStore.setVisibleConversation(conversationId);
        chatUiStore.markConversationRead(conversationId);
      } else {
        clearIfMine();
      }
    };
    update();
    document.addEventListener("visibilitychange", update);
    return () => {
      document.removeEventListener("visibilitychange", update);
      clearIfMine();
    };
  }, [conversationId, focused, messageCount]);
}
