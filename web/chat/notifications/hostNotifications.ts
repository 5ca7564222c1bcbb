// The host's notification plugin. Loaded on demand, so pages that never
// notify never load it.
import { invoke } from "../../native/ipc";

export type NotificationPermissionState = "granted" | "denied" | "default";

export interface HostNotificationOptions {
  title: string;
  body?: string;
  icon?: string;
  extra?: Record<string, unknown>;
}

export function isPermissionGranted(): Promise<boolean> {
  return invoke<boolean>("plugin:notification|is_permission_granted", {});
}

export function requestPermission(): Promise<NotificationPermissionState> {
  return invoke<NotificationPermissionState>("plugin:notification|request_permission", {});
}

export async function sendNotification(options: HostNotificationOptions): Promise<void> {
  await invoke("plugin:notification|notify", { options });
}
