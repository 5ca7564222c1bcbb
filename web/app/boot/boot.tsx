import { createRoot } from "react-dom/client";
import { initDeepLinks, initNativeBridge, isDesktopHost } from "../../native";
import { pauseMotionWhileHidden } from "../../ui";
import { initCrashReporting } from "./crashReporting";
import { routeFetchThroughHost } from "./fetchRouting";
import { ProviderTree } from "./ProviderTree";
import { bindReloadKey } from "./reloadKey";

/** Fixed once per page load: the page runs inside the host. */
export let inDesktopHost = false;

export function boot(): void {
  initCrashReporting();
  // Both subscribe to host events; nothing waits for them.
  void initDeepLinks();
  void initNativeBridge();
  bindReloadKey();
  pauseMotionWhileHidden();
  inDesktopHost = isDesktopHost();
  if (inDesktopHost) routeFetchThroughHost();

  const root = document.getElementById("root");
  if (!root) throw new Error("Root element not found");
  createRoot(root).render(<ProviderTree />);
}
