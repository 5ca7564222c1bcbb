// Where an unread reply is announced when the window is hidden.

export type ChatNotificationPermission = "default" | "granted" | "denied";

export interface ChatNotification {
  conversationId: string;
  title: string;
  body: string;
  /** The app route to open. */
  href?: string;
  icon?: string;
}

export interface ChatNotifier {
  getPermission(): ChatNotificationPermission;
  requestPermission(): Promise<ChatNotificationPermission>;
  /** True when something was shown. */
  notify(notification: ChatNotification): Promise<boolean>;
}
