// Notifications through the web view's own Notification API, for pages that
// run outside the host.
import type { ChatNotification, ChatNotificationPermission, ChatNotifier } from "./notifier";

export const BROWSER_TAG_PREFIX = "zelm-chat:";

function api(): typeof Notification | undefined {
  return typeof window === "undefined" || typeof window.Notification === "undefined" ? undefined : window.Notification;
}

export class BrowserNotifier implements ChatNotifier {
  constructor(private readonly openHref: (href: string) => void = (href) => window.location.assign(href)) {}

  getPermission(): ChatNotificationPermission {
    return api()?.permission ?? "denied";
  }

  async requestPermission(): Promise<ChatNotificationPermission> {
    const Notifications = api();
    if (!Notifications) return "denied";
    try {
      return await Notifications.requestPermission();
    } catch {
      return "denied";
    }
  }

  async notify({ conversationId, title, body, href, icon }: ChatNotification): Promise<boolean> {
    const Notifications = api();
    if (!Notifications || Notifications.permission !== "granted") return false;
    try {
      const shown = new Notifications(title, { body, icon, tag: `${BROWSER_TAG_PREFIX}${conversationId}` });
      shown.onclick = () => {
        window.focus();
        if (href) this.openHref(href);
        shown.close();
      };
      return true;
    } catch {
      return false;
    }
  }
}
