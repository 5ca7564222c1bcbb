#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace zelm {

// The kinds of device a page can ask the web engine to capture.
enum class CaptureDevice { microphone, camera, display };

// One capture a page asked for: the devices, the page's URL (or origin) and
// whether the request came from the top frame of its window.
struct MediaCaptureRequest {
    std::vector<CaptureDevice> devices;
    std::string_view page;
    bool top_frame = true;
};

// Decides a page's capture request; a backend asks it for every request.
using MediaCaptureCheck = std::function<bool(const MediaCaptureRequest&)>;

}  // namespace zelm
