// OS information. The platform name is injected into the page by the host,
// so reading it sends no command.
import { hostOsInfo, invoke } from "../ipc";

export function platform(): string {
  const info = hostOsInfo();
  if (!info) throw new Error("OS information is only available inside the desktop host");
  return info.platform;
}

export function locale(): Promise<string | null> {
  return invoke<string | null>("plugin:os|locale");
}

export function hostname(): Promise<string | null> {
  return invoke<string | null>("plugin:os|hostname");
}
