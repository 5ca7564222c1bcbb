#include "popout.hpp"

namespace zelm::host {
namespace {

// Everything but the unreserved characters, so "/", "?", "#", "%" and the
// rest stay inside the one segment.
std::string encode_segment(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string popout_path(const std::optional<std::string>& agent_id) {
    const std::string id = agent_id.value_or("");
    // "." and ".." cannot be one segment: a URL parser drops them, encoded or not.
    if (id.empty() || id == "." || id == "..") return "/chat/";
    return "/chat/" + encode_segment(id);
}

WindowConfig popout_window_config(const std::optional<std::string>& agent_id) {
    WindowConfig c;
    c.label = kPopoutLabel;
    c.url = popout_path(agent_id);
    c.title = "Zelm Chat";
    c.width = 460;
    c.height = 620;
    c.min_width = 360;
    c.min_height = 480;
    c.resizable = true;
    c.always_on_top = false;
    c.skip_taskbar = false;
    return c;
}

Result<void> toggle_popout(AppHandle& app, const std::optional<std::string>& agent_id) {
    if (!app.has_window(kPopoutLabel)) return app.create_window(popout_window_config(agent_id));
    // A question that fails counts as no.
    const bool visible = app.is_window_visible(kPopoutLabel).value_or(false);
    const bool focused = visible && app.is_window_focused(kPopoutLabel).value_or(false);
    if (visible && focused) {
        (void)app.hide_window(kPopoutLabel);
    } else {
        (void)app.show_window(kPopoutLabel);
        (void)app.focus_window(kPopoutLabel);
    }
    return {};
}

}  // namespace zelm::host
