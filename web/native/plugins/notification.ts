// The host's notification plugin: permission and send.
import { invoke } from "../ipc";

export type NotificationPermissionState = "granted" | "denied" | "default";

export interface NotificationOptions {
  title: string;
  body?: string;
  icon?: string;
  extra?: Record<string, unknown>;
}

export function isPermissionGranted(): Promise<boolean> {
  return invoke<boolean>("plugin:notification|is_permission_granted");
}

export function requestPermission(): Promise<NotificationPermissionState> {
  return invoke<NotificationPermissionState>("plugin:notification|request_permission");
}

export async function sendNotification(options: NotificationOptions): Promise<void> {
  await invoke("plugin:notification|notify", { options });
}
