// The desktop-notification switch of Settings. Absent means on.

export const NOTIFICATIONS_ENABLED_KEY = "zelm-desktop:notifications-enabled";

export function getNotificationsEnabled(): boolean {
  try {
    const value = localStorage.getItem(NOTIFICATIONS_ENABLED_KEY);
    return value === null || value === "true";
  } catch {
    return true;
  }
}

export function setNotificationsEnabled(enabled: boolean): void {
  try {
    localStorage.setItem(NOTIFICATIONS_ENABLED_KEY, enabled ? "true" : "false");
  } catch {
    // Unwritable storage keeps the previous choice.
  }
}
