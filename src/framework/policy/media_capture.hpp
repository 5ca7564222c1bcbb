#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/media_capture.hpp"

namespace zelm::policy {

// One way a capture is granted: these devices, to pages of this origin, in
// the top frame only or in any frame.
struct MediaCaptureGrant {
    std::vector<CaptureDevice> devices;
    std::string origin;
    bool top_frame_only = true;
};

// The one check for capture requests: allowed when a grant covers every
// device asked for, the page's origin and its frame. A request for nothing
// is refused.
bool media_capture_allowed(std::span<const MediaCaptureGrant> grants, const MediaCaptureRequest& request);

// The program's grants: the microphone, to the app's own origin, in the top
// frame; nothing else.
std::span<const MediaCaptureGrant> app_media_capture_grants();

}  // namespace zelm::policy
