// The host's URL opener: opens a URL in the system's default browser.
import { invoke } from "../ipc";

export async function openUrl(url: string, openWith?: string): Promise<void> {
  await invoke("plugin:opener|open_url", { url, with: openWith });
}
