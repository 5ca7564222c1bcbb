// Reports the host events this window hears as console lines
// "SHELL <window> <what> <detail>" (the host under test sends the console to
// standard output). Two links drive launch at login from the page, as the
// Settings page would.
const ipc = window.__ZELM_IPC__;
const label = ipc.metadata.currentWindow.label;
const log = (what, detail = "") => console.log(`SHELL ${label} ${what} ${detail}`.trim());

async function listen(event, handler) {
  const id = ipc.transformCallback((e) => handler(e.payload));
  await ipc.invoke("plugin:event|listen", { event, target: { kind: "Any" }, handler: id });
}

async function autostart(enable) {
  try {
    await ipc.invoke(enable ? "plugin:autostart|enable" : "plugin:autostart|disable", {});
    log("autostart", await ipc.invoke("plugin:autostart|is_enabled", {}));
  } catch (e) {
    log("autostart-error", String(e));
  }
}

await listen("deep-link", async (url) => {
  log("deep-link", JSON.stringify(url));
  if (label !== "main") return;
  if (url === "zelm://e2e/autostart-on") await autostart(true);
  if (url === "zelm://e2e/autostart-off") await autostart(false);
});
await listen("hotkey-toggle-chat", (payload) => log("hotkey", JSON.stringify(payload)));
await listen("tray-click", (payload) => log("tray-click", JSON.stringify(payload)));
log("ready");
