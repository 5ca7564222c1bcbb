#include "popout.hpp"

namespace zelm::host {

WindowConfig popout_window_config(const std::optional<std::string>& agent_id) {
    WindowConfig c;
    c.label = kPopoutLabel;
    // The id goes in verbatim: the page's router reads it back the same way.
    c.url = "/chat/" + agent_id.value_or("");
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
