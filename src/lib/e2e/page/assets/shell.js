// Reports the host events this window hears as console lines
// "SHELL <window> <what> <detail>" (the host under test sends the console to
// standard output). Links of the "e2e" host play the page: launch at login,
// as the Settings page would, a notification, as a reply in a hidden window
// would, and a restart. Tray clicks "e2e/…" play a page holding unsaved
// work: it holds its window's close, lets the work go, or hangs.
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

async function permission() {
  const state = await ipc.invoke("plugin:notification|request_permission", {});
  log("permission", state);
  return state;
}

async function notify() {
  if ((await permission()) !== "granted") return;
  try {
    await ipc.invoke("plugin:notification|notify", { options: { title: "Reply from Ada", body: "The report is ready." } });
    log("notified");
  } catch (e) {
    log("notify-error", String(e));
  }
}

const actions = {
  "zelm://e2e/autostart-on": () => autostart(true),
  "zelm://e2e/autostart-off": () => autostart(false),
  "zelm://e2e/notify": notify,
  "zelm://e2e/permission": permission,
  "zelm://e2e/restart": () => ipc.invoke("plugin:process|restart", {}),
};

let closeListener = null;
let closeRequest = null;

async function holdClose() {
  const handler = ipc.transformCallback((e) => {
    closeRequest = e.payload;
    log("close-requested", JSON.stringify(e.payload));
  });
  closeListener = await ipc.invoke("plugin:event|listen", {
    event: "close-requested",
    target: { kind: "WebviewWindow", label },
    handler,
  });
  log("holds-close");
}

async function releaseClose() {
  await ipc.invoke("plugin:event|unlisten", { event: "close-requested", eventId: closeListener });
  log("released-close");
}

// What the page does once the user discards: goes on with what it was asked about.
function letGo() {
  return closeRequest === "quit"
    ? ipc.invoke("plugin:process|exit", { code: 0 })
    : ipc.invoke("plugin:window|close", { label });
}

function hang() {
  log("hangs");
  for (;;);
}

const trayPlays = { "e2e/hold-close": holdClose, "e2e/release-close": releaseClose, "e2e/let-go": letGo, "e2e/hang": hang };

await listen("deep-link", async (url) => {
  log("deep-link", JSON.stringify(url));
  if (label === "main" && actions[url]) await actions[url]();
});
await listen("hotkey-toggle-chat", (payload) => log("hotkey", JSON.stringify(payload)));
await listen("tray-click", async (payload) => {
  log("tray-click", JSON.stringify(payload));
  if (label === "main" && trayPlays[payload]) await trayPlays[payload]();
});
log("ready");
