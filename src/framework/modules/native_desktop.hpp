#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/backend/backend.hpp"
#include "framework/core/result.hpp"

namespace zelm {

struct PhysicalPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A rectangle in physical pixels: position and size.
using PhysicalRect = MonitorRect;

struct MonitorInfo {
    std::string name;
    PhysicalRect area;
    PhysicalRect work_area;
    double scale_factor = 1;
    bool primary = false;
};

// What a window is, beyond its geometry.
struct WindowTraits {
    std::string title;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool always_on_top = false;
    bool enabled = true;
    double scale_factor = 1;
    std::optional<std::string> theme;  // "light" or "dark"; empty when unknown
    PhysicalRect outer;                // frame included
    PhysicalRect inner;                // content area, in screen coordinates
};

struct RgbaPixels {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Desktop facilities the core does not model, for the core modules. A backend
// on a real display implements it; without one the modules answer as on a
// platform that lacks the feature.
class NativeDesktop {
public:
    virtual ~NativeDesktop() = default;

    virtual std::vector<MonitorInfo> monitor_list() = 0;
    virtual Result<PhysicalPoint> cursor_position() = 0;
    virtual Result<WindowTraits> window_traits(std::string_view label) = 0;
    virtual Result<void> toggle_maximize(std::string_view label) = 0;
    virtual Result<void> toggle_devtools(std::string_view label) = 0;
    // PNG, JPEG, ICO and the other formats the system's image loader knows.
    virtual Result<RgbaPixels> decode_image(const std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace zelm
