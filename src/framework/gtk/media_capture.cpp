#include "media_capture.hpp"

namespace zelm::gtk {

namespace {

// The engine does not say which frame raised a capture request. Subframes are
// kept from raising one: the engine's permissions policy stops a cross-origin
// frame that was not delegated the microphone, and this script, run in every
// frame but the top one before the frame's own scripts, takes the capture
// calls away from the rest. So a request that arrives comes from a top frame.
constexpr const char* kSubframeGuard = R"JS((() => {
  if (window === window.top || !window.MediaDevices) return;
  const refuse = () => Promise.reject(new DOMException("Media capture is not allowed in frames", "NotAllowedError"));
  for (const name of ["getUserMedia", "getDisplayMedia"]) {
    Object.defineProperty(MediaDevices.prototype, name, { value: refuse, writable: false, configurable: false });
  }
})();)JS";

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
    const auto& check = *static_cast<const MediaCaptureCheck*>(data);
    bool allow = false;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) && check) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        MediaCaptureRequest asked;
        if (webkit_user_media_permission_is_for_audio_device(media)) asked.devices.push_back(CaptureDevice::microphone);
        if (webkit_user_media_permission_is_for_video_device(media)) asked.devices.push_back(CaptureDevice::camera);
        if (webkit_user_media_permission_is_for_display_device(media)) asked.devices.push_back(CaptureDevice::display);
        const char* uri = webkit_web_view_get_uri(view);
        asked.page = uri ? uri : "";
        asked.top_frame = true;
        allow = check(asked);
    }
    allow ? webkit_permission_request_allow(request) : webkit_permission_request_deny(request);
    return TRUE;
}

// Added after the backend's own handler, which replaces the view's scripts
// on every load.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_STARTED) return;
    g_autoptr(WebKitUserScript) guard =
        webkit_user_script_new(kSubframeGuard, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), guard);
}

}  // namespace

void attach_media_capture(WebKitWebView* view, const MediaCaptureCheck& check, bool mock_devices) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_enable_mock_capture_devices(settings, mock_devices);
    g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request),
                     const_cast<MediaCaptureCheck*>(&check));
    g_signal_connect_after(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace zelm::gtk
