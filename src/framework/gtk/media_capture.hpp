#pragma once

#include <webkit2/webkit2.h>

#include "framework/core/media_capture.hpp"

namespace zelm::gtk {

// Turns on the engine's media capture for a web view and answers its
// permission requests through `check`, which must outlive the view. Every
// other permission request the engine raises is refused.
void attach_media_capture(WebKitWebView* view, const MediaCaptureCheck& check, bool mock_devices);

}  // namespace zelm::gtk
