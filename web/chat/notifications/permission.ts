import { isDesktopHost } from "../../native/ipc";

/**
 * Whether the host may show notifications, asking the user when it has not
 * been decided. Always false outside the host; never throws.
 */
export async function ensureNotificationPermission(): Promise<boolean> {
  if (!isDesktopHost()) return false;
  try {
    const plugin = await import("./hostNotifications");
    if (await plugin.isPermissionGranted()) return true;
    return (await plugin.requestPermission()) === "granted";
  } catch {
    return false;
  }
}
