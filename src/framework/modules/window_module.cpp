/*
 * Builds the command table for window and monitor requests. Three local factories turn small
 * member pointers or answer lambdas into commands: action calls an AppHandle operation by label,
 * geometry reads the app's WindowGeometry, and traits reads the native desktop's WindowTraits.
 * Monitor queries scan the desktop's monitor list and serialize entries with monitor_json. Without
 * a desktop, trait reads and the cursor and maximize commands fail, while the monitor lists answer
 * an empty array or null.
 */
#include "core_modules.hpp"
#include "module_args.hpp"

namespace zelm::modules {

namespace {

// An empty monitor name becomes null. The work area is nested with its own position and size
// beside the full area.
Json monitor_json(const MonitorInfo& m) {
    return {{"name", m.name.empty() ? Json(nullptr) : Json(m.name)},
            {"size", size_json(m.area.width, m.area.height)},
            {"position", point_json(m.area.x, m.area.y)},
            {"workArea",
             {{"position", point_json(m.work_area.x, m.work_area.y)},
              {"size", size_json(m.work_area.width, m.work_area.height)}}},
            {"scaleFactor", m.scale_factor}};
}

// The rectangle is half-open. With x = 0 and width = 1920, points 0 to 1919 are inside and 1920
// belongs to the next monitor. Widths are cast so the right and bottom edges are computed in
// std::int64_t, like x and y.
bool contains(const PhysicalRect& r, std::int64_t x, std::int64_t y) {
    return x >= r.x && y >= r.y && x < r.x + static_cast<std::int64_t>(r.width) &&
           y < r.y + static_cast<std::int64_t>(r.height);
}

// Returns the first monitor in list order whose area holds the point, or null when the point falls
// in no monitor.
Json monitor_at(NativeDesktop& desktop, std::int64_t x, std::int64_t y) {
    for (const auto& m : desktop.monitor_list()) {
        if (contains(m.area, x, y)) return monitor_json(m);
    }
    return nullptr;
}

// Shared error for commands that need the native desktop but are running without one.
Error no_display() { return make_error("not available without a display"); }

}  // namespace

CommandTable window_module(NativeDesktop* desktop) {
    CommandTable t;
    // The op argument is a pointer to an AppHandle member taking a window label, invoked on the
    // calling app with ->*.
    auto action = [](Result<void> (AppHandle::*op)(std::string_view)) {
        return Command::sync([op](Invocation& call) -> Result<Json> {
            if (auto done = (call.app->*op)(target_label(call)); !done) return done.error();
            return Json(nullptr);
        });
    };
    t["show"] = action(&AppHandle::show_window);
    t["hide"] = action(&AppHandle::hide_window);
    t["close"] = action(&AppHandle::close_window);
    t["set_focus"] = action(&AppHandle::focus_window);

    // The answer argument is a lambda mapping a WindowGeometry to JSON. A failed geometry lookup
    // returns its error before the answer runs.
    auto geometry = [](auto answer) {
        return Command::sync([answer](Invocation& call) -> Result<Json> {
            auto g = call.app->window_geometry(target_label(call));
            if (!g) return g.error();
            return answer(*g);
        });
    };
    t["is_maximized"] = geometry([](const WindowGeometry& g) { return Json(g.maximized); });
    t["is_minimized"] = geometry([](const WindowGeometry& g) { return Json(g.minimized); });
    t["is_fullscreen"] = geometry([](const WindowGeometry& g) { return Json(g.fullscreen); });
    t["is_decorated"] = geometry([](const WindowGeometry& g) { return Json(g.decorated); });
    t["is_visible"] = geometry([](const WindowGeometry& g) { return Json(g.visible); });
    t["is_focused"] = geometry([](const WindowGeometry& g) { return Json(g.focused); });

    // The answer only runs once the desktop is known to be non-null and the traits lookup
    // succeeded. The inner t is the traits result and shadows the command table.
    auto traits = [desktop](auto answer) {
        return Command::sync([desktop, answer](Invocation& call) -> Result<Json> {
            if (!desktop) return no_display();
            auto t = desktop->window_traits(target_label(call));
            if (!t) return t.error();
            return answer(*t);
        });
    };
    t["title"] = traits([](const WindowTraits& w) { return Json(w.title); });
    t["is_resizable"] = traits([](const WindowTraits& w) { return Json(w.resizable); });
    t["is_maximizable"] = traits([](const WindowTraits& w) { return Json(w.maximizable); });
    t["is_minimizable"] = traits([](const WindowTraits& w) { return Json(w.minimizable); });
    t["is_closable"] = traits([](const WindowTraits& w) { return Json(w.closable); });
    t["is_always_on_top"] = traits([](const WindowTraits& w) { return Json(w.always_on_top); });
    t["is_enabled"] = traits([](const WindowTraits& w) { return Json(w.enabled); });
    t["scale_factor"] = traits([](const WindowTraits& w) { return Json(w.scale_factor); });
    // An unset theme answers null.
    t["theme"] = traits([](const WindowTraits& w) { return w.theme ? Json(*w.theme) : Json(nullptr); });
    t["inner_position"] = traits([](const WindowTraits& w) { return point_json(w.inner.x, w.inner.y); });
    t["outer_position"] = traits([](const WindowTraits& w) { return point_json(w.outer.x, w.outer.y); });
    t["inner_size"] = traits([](const WindowTraits& w) { return size_json(w.inner.width, w.inner.height); });
    t["outer_size"] = traits([](const WindowTraits& w) { return size_json(w.outer.width, w.outer.height); });
    // Picks the monitor under the centre of the outer rectangle. With x = 1800 and width = 400 the
    // centre is 2000, which lies on a monitor starting at 1920. The traits wrapper has already
    // checked that the desktop is non-null.
    t["current_monitor"] = traits([desktop](const WindowTraits& w) {
        return monitor_at(*desktop, w.outer.x + static_cast<std::int64_t>(w.outer.width) / 2,
                          w.outer.y + static_cast<std::int64_t>(w.outer.height) / 2);
    });

    t["internal_toggle_maximize"] = Command::sync([desktop](Invocation& call) -> Result<Json> {
        if (!desktop) return no_display();
        if (auto done = desktop->toggle_maximize(target_label(call)); !done) return done.error();
        return Json(nullptr);
    });
    t["get_all_windows"] = Command::sync([](Invocation& call) -> Result<Json> {
        return Json(call.app->window_labels());
    });
    t["available_monitors"] = Command::sync([desktop](Invocation&) -> Result<Json> {
        Json out = Json::array();
        if (desktop) {
            for (const auto& m : desktop->monitor_list()) out.push_back(monitor_json(m));
        }
        return out;
    });
    t["primary_monitor"] = Command::sync([desktop](Invocation&) -> Result<Json> {
        if (!desktop) return Json(nullptr);
        for (const auto& m : desktop->monitor_list()) {
            if (m.primary) return monitor_json(m);
        }
        return Json(nullptr);
    });
    t["monitor_from_point"] = Command::sync([desktop](Invocation& call) -> Result<Json> {
        // Arguments are validated before the desktop check, so bad input is reported even without
        // a display.
        const Json x = call.args.value("x", Json()), y = call.args.value("y", Json());
        if (!x.is_number() || !y.is_number()) return invalid_args(call, "x and y must be numbers");
        if (!desktop) return Json(nullptr);
        // Coordinates are truncated toward zero by the casts, so 1919.9 becomes 1919 and -0.5
        // becomes 0.
        return monitor_at(*desktop, static_cast<std::int64_t>(x.get<double>()),
                          static_cast<std::int64_t>(y.get<double>()));
    });
    t["cursor_position"] = Command::sync([desktop](Invocation&) -> Result<Json> {
        if (!desktop) return no_display();
        auto p = desktop->cursor_position();
        if (!p) return p.error();
        return point_json(p->x, p->y);
    });
    return t;
}

}  // namespace zelm::modules
