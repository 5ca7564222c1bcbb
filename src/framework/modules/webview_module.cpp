/*
 * Builds the command table for web view requests, where each web view is treated as the window
 * with the same label. Each command runs synchronously, resolves its window through target_label
 * and answers JSON or an error. Creation, listing, position and size go through the app handle's
 * window queries. Only the devtools toggle needs the native desktop, and it fails when none was
 * given.
 */
#include "core_modules.hpp"
#include "module_args.hpp"

namespace zelm::modules {

CommandTable webview_module(NativeDesktop* desktop) {
    CommandTable t;
    t["create_webview_window"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto it = call.args.find("options");
        // A missing or non-object "options" is rejected before any conversion is attempted.
        if (it == call.args.end() || !it->is_object()) return invalid_args(call, "options must be an object");
        WindowConfig config = window_config_from_json(*it);
        // A window cannot be created without a label, because every other command finds windows by
        // label.
        if (config.label.empty()) return invalid_args(call, "options.label must be a non-empty string");
        // A failed creation passes the app's error through unchanged; a successful one answers
        // null.
        if (auto created = call.app->create_window(std::move(config)); !created) return created.error();
        return Json(nullptr);
    });
    // One web view per window, labelled like its window.
    t["get_all_webviews"] = Command::sync([](Invocation& call) -> Result<Json> {
        Json out = Json::array();
        for (const auto& label : call.app->window_labels()) out.push_back({{"windowLabel", label}, {"label", label}});
        return out;
    });
    t["internal_toggle_devtools"] = Command::sync([desktop](Invocation& call) -> Result<Json> {
        // The desktop pointer is null when running without a display, so this reports an error
        // instead of dereferencing it.
        if (!desktop) return make_error("not available without a display");
        if (auto done = desktop->toggle_devtools(target_label(call)); !done) return done.error();
        return Json(nullptr);
    });
    // The web view fills its window's content area.
    t["webview_position"] = Command::sync([](Invocation& call) -> Result<Json> {
        // Only the window's existence is checked, so an unknown label is an error rather than a
        // position of (0, 0).
        if (!call.app->has_window(target_label(call))) return make_error("window not found: " + target_label(call));
        return point_json(0, 0);
    });
    t["webview_size"] = Command::sync([](Invocation& call) -> Result<Json> {
        auto g = call.app->window_geometry(target_label(call));
        if (!g) return g.error();
        return size_json(g->width, g->height);
    });
    return t;
}

}  // namespace zelm::modules
