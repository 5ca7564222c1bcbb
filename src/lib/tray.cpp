/*
 * Builds the main tray and routes its clicks. A left click, Open and Settings bring `main`
 * forward, and New chat toggles the popout. Quit asks any page holding unsaved work before it
 * exits. Unknown items go out as tray-click events. main_tray fixes the menu and handlers, while
 * configured_tray copies only the configured icon.
 */
#include "popout.hpp"
#include "shell_handlers.hpp"

namespace zelm::host {

// One separator entry is copied into both dividing slots.
std::vector<TrayMenuEntry> tray_menu() {
    TrayMenuEntry separator;
    separator.separator = true;
    return {
        {"open-home", "Open Zelm", std::nullopt},
        {"new-chat", "New chat", "CmdOrCtrl+Shift+A"},
        separator,
        {"settings", "Settings\u2026", std::nullopt},
        separator,
        {"quit", "Quit Zelm", "CmdOrCtrl+Q"},
    };
}

void quit(AppHandle& app) {
    // The question is asked in front of the user.
    for (const auto& label : app.window_labels()) {
        // Windows whose page does not answer close are skipped; if none answers, the loop ends and
        // exit(0) runs.
        if (!app.page_answers_close(label)) continue;
        if (label == kMainLabel) {
            show_main_window(app);
        } else {
            (void)app.show_window(label);
            (void)app.focus_window(label);
        }
        // A page that took the question owns the rest: quit returns and leaves the exit to that
        // page.
        if (app.ask_page_to_close(label, Json("quit"))) return;
    }
    app.exit(0);
}

void on_tray_icon_event(AppHandle& app, const TrayIconEvent& event) {
    // Press and release are two clicks, so one left click shows `main` twice.
    if (event.kind == TrayIconEvent::Kind::Click && event.button == TrayIconEvent::Button::Left) show_main_window(app);
}

void on_tray_menu_event(AppHandle& app, const std::string& item_id) {
    if (item_id == "quit") {
        quit(app);
    } else if (item_id == "new-chat") {
        (void)toggle_popout(app, std::nullopt);
    } else if (item_id == "settings") {
        show_main_window(app);
        // The reaching-main variant is used because show_main_window may have just rebuilt `main`,
        // whose page does not listen yet.
        emit_text_event_reaching_main(app, kTrayClickEvent, "settings");
    } else if (item_id == "open-home") {
        show_main_window(app);
    } else {
        (void)emit_text_event(app, kTrayClickEvent, item_id);
    }
}

TrayIconSpec main_tray(AppHandle& app) {
    TrayIconSpec spec;
    spec.id = kMainTrayId;
    spec.tooltip = "Zelm";
    // The configured tray image: an icon without one is an invisible slot,
    // and this is the icon that carries the menu.
    if (const auto& tray = app.context().tray; tray && !tray->image.rgba.empty()) spec.image = tray->image;
    spec.menu = tray_menu();
    spec.show_menu_on_left_click = true;
    // Both handlers keep a reference to app, so app must outlive any icon built from this spec.
    spec.on_icon_event = [&app](const TrayIconEvent& event) { on_tray_icon_event(app, event); };
    spec.on_menu_event = [&app](const std::string& id) { on_tray_menu_event(app, id); };
    return spec;
}

std::optional<TrayIconSpec> configured_tray(const AppContext& context) {
    if (!context.tray) return std::nullopt;
    TrayIconSpec spec;
    spec.id = context.tray->id;
    spec.tooltip = context.tray->tooltip;
    if (!context.tray->image.rgba.empty()) spec.image = context.tray->image;
    spec.show_menu_on_left_click = context.tray->show_menu_on_left_click;
    return spec;
}

}  // namespace zelm::host
