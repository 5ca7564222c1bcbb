// Notifications through the host's notification plugin.
import { isDesktopHost } from "../../native/ipc";
import type { ChatNotification, ChatNotificationPermission, ChatNotifier } from "./notifier";
import { ensureNotificationPermission } from "./permission";
import { getNotificationsEnabled } from "./settings";

export const DESKTOP_BODY_MAX_CHARS = 240;

export class DesktopNotifier implements ChatNotifier {
  /** What the host last said; "default" until it has. */
  private permission: ChatNotificationPermission = "default";

  getPermission(): ChatNotificationPermission {
    return this.permission;
  }

  async requestPermission(): Promise<ChatNotificationPermission> {
    this.permission = isDesktopHost() && (await ensureNotificationPermission()) ? "granted" : "denied";
    return this.permission;
  }

  async notify(notification: ChatNotification): Promise<boolean> {
    if (!isDesktopHost() || !getNotificationsEnabled()) return false;
    if (!(await ensureNotificationPermission())) {
      this.permission = "denied";
      return false;
    }
    this.permission = "granted";
    try {
      const plugin = await import("./hostNotifications");
      await plugin.sendNotification({
        title: notification.title,
        body: notification.body.slice(0, DESKTOP_BODY_MAX_CHARS),
        ...(notification.href ? { extra: { deepLink: notification.href } } : {}),
      });
      return true;
    } catch {
      return false;
    }
  }

  /**
   * Learns the host's permission without asking the user. The decision to
   * notify reads the permission synchronously, so it is refreshed up front and
   * again whenever the window is hidden, the moment before it matters.
   */
  async refreshPermission(): Promise<void> {
    if (!isDesktopHost()) return;
    try {
      const plugin = await import("./hostNotifications");
      const granted = await plugin.isPermissionGranted();
      this.permission = granted ? "granted" : this.permission === "denied" ? "denied" : "default";
    } catch {
      // Keep what we knew; a failed question is not a refusal.
    }
  }

  /** Keeps the permission current while the window lives; returns the clean-up. */
  watchPermission(): () => void {
    void this.refreshPermission();
    if (typeof document === "undefined") return () => {};
    const onVisibility = () => {
      if (document.visibilityState === "hidden") void this.refreshPermission();
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => document.removeEventListener("visibilitychange", onVisibility);
  }
}
