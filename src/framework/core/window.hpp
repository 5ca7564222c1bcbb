#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json.hpp"

namespace zelm {

// A window as data: what the core asks a backend to build. Sizes are logical
// pixels of the inner (content) area.
struct WindowConfig {
    std::string label;
    std::string url = "index.html";  // a path of the packed web UI, or an absolute URL
    std::string title;
    double width = 800;
    double height = 600;
    std::optional<double> x;
    std::optional<double> y;
    bool center = false;
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool maximized = false;
    bool focus = true;
    bool visible = true;
    bool decorations = true;
    bool transparent = false;
    bool always_on_top = false;
    bool skip_taskbar = false;
    bool zoom_hotkeys_enabled = false;
    bool drag_drop_enabled = true;
    bool incognito = false;
    // Only the windows the configuration marks are built when the loop starts.
    bool create = true;
};

// Reads a window entry of the configuration (lowerCamelCase keys); keys that
// are absent keep the defaults above.
WindowConfig window_config_from_json(const Json& entry);

// What a backend reports about a live window.
struct WindowGeometry {
    std::int32_t x = 0;  // outer position, physical pixels
    std::int32_t y = 0;
    std::uint32_t width = 0;  // inner size, physical pixels
    std::uint32_t height = 0;
    bool maximized = false;
    bool minimized = false;
    bool fullscreen = false;
    bool decorated = true;
    bool visible = false;
    bool focused = false;
};

enum class WindowEventKind {
    Focused,         // focused tells which way
    Moved,
    Resized,
    CloseRequested,  // the window is destroyed right after (a close its page held is not reported)
    Destroyed,
};

struct WindowEvent {
    std::string label;
    WindowEventKind kind;
    bool focused = false;
};

}  // namespace zelm
