// Page-side entry of the fake host for browser tests: installs the fake IPC
// global before any page script runs, with the auth-session store kept in
// local storage and an HTTP plugin that serves loopback URLs only.
import { base64ToBytes, bytesToBase64 } from "../ipc";
import { installFakeIpc, type FakeIpc } from "./fakeIpc";

declare global {
  interface Window {
    __ZELM_FAKE_HOST__?: FakeIpc;
  }
}

const HEADER_KEY = "zelm-fake-host:auth-header";
const pageFetch = window.fetch.bind(window);

interface Pending {
  url: string;
  init: RequestInit;
  response?: Response;
}

function isLoopback(url: string): boolean {
  try {
    const host = new URL(url).hostname;
    return host === "127.0.0.1" || host === "localhost" || host === "[::1]";
  } catch {
    return false;
  }
}

const requests = new Map<number, Pending>();
let autostart = false;
const ownLabel = new URLSearchParams(location.search).get("fakeWindow") ?? "main";
// Windows the page made through the host, by label; nothing is drawn.
const windows = new Map<string, { url: string }>([[ownLabel, { url: location.href }]]);
const knownWindow = (label: unknown) => {
  if (typeof label !== "string" || !windows.has(label)) throw `window not found: ${String(label)}`;
  return null;
};
let nextRid = 1;

window.__ZELM_FAKE_HOST__ = installFakeIpc({
  label: ownLabel,
  handlers: {
    "plugin:clerk|initialize": (args) => ({
      publishableKey: args.publishableKey,
      authorizationHeader: localStorage.getItem(HEADER_KEY),
    }),
    "plugin:clerk|get_client_authorization_header": () => localStorage.getItem(HEADER_KEY),
    "plugin:clerk|set_client_authorization_header": (args) => {
      if (args.header === null) localStorage.removeItem(HEADER_KEY);
      else localStorage.setItem(HEADER_KEY, String(args.header));
      return null;
    },
    toggle_popout_chat: () => null,
    "plugin:autostart|is_enabled": () => autostart,
    "plugin:autostart|enable": () => {
      autostart = true;
      return null;
    },
    "plugin:autostart|disable": () => {
      autostart = false;
      return null;
    },
    "plugin:window|get_all_windows": () => [...windows.keys()],
    "plugin:window|show": (args) => knownWindow(args.label),
    "plugin:window|set_focus": (args) => knownWindow(args.label),
    // Nothing is drawn, so nothing closes or ends: the calls are what a test reads.
    "plugin:window|close": (args) => knownWindow(args.label),
    "plugin:process|exit": () => null,
    "plugin:webview|create_webview_window": (args) => {
      const options = args.options as { label?: unknown; url?: unknown };
      if (typeof options?.label !== "string" || options.label === "") throw "invalid args for command create_webview_window: options.label must be a non-empty string";
      if (windows.has(options.label)) throw `a window with label \`${options.label}\` already exists`;
      windows.set(options.label, { url: String(options.url) });
      return null;
    },
    "plugin:http|fetch": (args) => {
      const config = args.clientConfig as { method: string; url: string; headers: [string, string][]; data: string | null };
      if (!isLoopback(config.url)) throw `url not allowed on the configured scope: ${config.url}`;
      const rid = nextRid++;
      const body = config.data ? new Blob([base64ToBytes(config.data) as Uint8Array<ArrayBuffer>]) : undefined;
      requests.set(rid, { url: config.url, init: { method: config.method, headers: config.headers, body } });
      return rid;
    },
    "plugin:http|fetch_send": async (args) => {
      const pending = requests.get(Number(args.rid));
      if (!pending) throw `the resource id ${args.rid} is invalid`;
      const response = await pageFetch(pending.url, pending.init);
      pending.response = response;
      return {
        status: response.status,
        statusText: response.statusText,
        url: response.url,
        headers: [...response.headers.entries()],
        rid: Number(args.rid),
      };
    },
    "plugin:http|fetch_read_body": async (args) => {
      const pending = requests.get(Number(args.rid));
      if (!pending?.response) throw `the resource id ${args.rid} is invalid`;
      const bytes = new Uint8Array(await pending.response.arrayBuffer());
      requests.delete(Number(args.rid));
      const out = new Uint8Array(bytes.length + 1);
      out.set(bytes);
      out[bytes.length] = 1;
      return bytesToBase64(out);
    },
    "plugin:http|fetch_cancel": (args) => {
      requests.delete(Number(args.rid));
      return null;
    },
    "plugin:http|fetch_cancel_body": (args) => {
      requests.delete(Number(args.rid));
      return null;
    },
  },
});
