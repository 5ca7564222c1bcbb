export async function openUrl(url) {
  return window.__ZELM_IPC__.invoke("plugin:opener|open_url", { url });
}
