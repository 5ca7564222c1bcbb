#include "shell_handlers.hpp"

namespace zelm::host {

void show_main_window(AppHandle& app) {
    if (!app.has_window(kMainLabel)) {
        // Closing `main` destroys it; the tray, links and later launches are
        // the user's way back to it, so it is built again as configured.
        for (const auto& window : app.context().windows) {
            if (window.label == kMainLabel) (void)app.create_window(window);
        }
        if (!app.has_window(kMainLabel)) return;
    }
    (void)app.unminimize_window(kMainLabel);
    (void)app.show_window(kMainLabel);
    (void)app.focus_window(kMainLabel);
}

Result<void> emit_text_event(AppHandle& app, std::string_view event, const std::string& text) {
    return app.emit(event, Json(text));
}

void emit_text_event_reaching_main(AppHandle& app, std::string_view event, const std::string& text) {
    (void)emit_text_event(app, event, text);
    app.deliver_when_listening(kMainLabel, event, Json(text));
}

}  // namespace zelm::host
