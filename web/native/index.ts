// The web UI's door to the native host.
export { isDesktopHost, currentWindowLabel, IpcError } from "./ipc";
export { emitNativeEvent, onNativeEvent, onNativeEventOf, type NativeEvent, type NativeEventType, type NativeListener } from "./events";
export {
  initNativeBridge,
  isAutostartEnabled,
  openExternalUrl,
  POWER_RESUME_WINDOW_EVENT,
  setAutostartEnabled,
  showCurrentWindow,
  togglePopoutChat,
} from "./bridge";
export { buildOAuthStartUrl, OAUTH_CANCELLED, OAUTH_ROUND_TRIP_MS, resolveOAuthCallback, startOAuthConnectFlow, type OAuthStartOptions } from "./oauth";
export { handleDeepLinkUrl, initDeepLinks, isSafeRouteId, routeDeepLink, routeDeepLinksWith } from "./deepLinks";
export { holdWindowClose, type CloseRequest } from "./windowClose";
export { createWebviewWindow, showAndFocusWindow, windowExists, type WebviewWindowOptions } from "./plugins/windows";
