/*
 * Remembers window placement and state across runs. setup loads saved records from the data
 * directory. Moves, resizes and close requests copy a window's live geometry into its in-memory
 * record, and the exit event writes all records back to the file. When a window is created its
 * record is applied to it, each part gated by a flag bit. Labels on the denylist are neither
 * recorded nor restored, and the frontend can save or restore on demand with its own flags.
 */
#include "window_state_plugin.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "framework/core/private_file.hpp"

namespace zelm::window_state {
namespace {

bool on_some_monitor(const std::vector<MonitorRect>& monitors, std::int32_t x, std::int32_t y, std::uint32_t width,
                     std::uint32_t height) {
    // A width or height of 0 counts as 1, so an empty window still has a point to test. The sums
    // are 64-bit so a large size cannot overflow. The window must overlap a monitor: x=1920 misses
    // a monitor at x=0 with width 1920.
    const auto right = static_cast<std::int64_t>(x) + std::max<std::uint32_t>(width, 1);
    const auto bottom = static_cast<std::int64_t>(y) + std::max<std::uint32_t>(height, 1);
    return std::any_of(monitors.begin(), monitors.end(), [&](const MonitorRect& m) {
        return x < static_cast<std::int64_t>(m.x) + m.width && right > m.x &&
               y < static_cast<std::int64_t>(m.y) + m.height && bottom > m.y;
    });
}

std::uint32_t flags_arg(const Invocation& call) {
    // Missing flags default to kAll. A negative or non-integer value throws, and the commands turn
    // that into an invalid-arguments error.
    const auto flags = call.args.value("flags", Json(static_cast<std::uint32_t>(kAll)));
    if (!flags.is_number_unsigned()) throw std::invalid_argument("flags must be an unsigned integer");
    return flags.get<std::uint32_t>();
}

}  // namespace

WindowStatePlugin::WindowStatePlugin(Settings settings) : settings_(std::move(settings)) {}

Json WindowStatePlugin::settings() const {
    return {{"filename", settings_.filename}, {"stateFlags", settings_.state_flags}, {"denylist", settings_.denylist}};
}

Result<void> WindowStatePlugin::setup(AppHandle& app) {
    // The path is set even when nothing has been saved yet, so a later save writes to it.
    file_ = app.paths().data_dir / settings_.filename;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return {};  // nothing saved yet
    std::stringstream text;
    text << in.rdbuf();
    records_ = records_from_text(text.str());
    return {};
}

CommandTable WindowStatePlugin::commands() {
    CommandTable table;
    table["filename"] = Command::sync([this](Invocation&) -> Result<Json> { return Json(settings_.filename); });
    table["save_window_state"] = Command::sync([this](Invocation& call) -> Result<Json> {
        std::uint32_t flags = 0;
        try {
            flags = flags_arg(call);
        } catch (const std::exception& e) {
            return invalid_args(call, e.what());
        }
        if (auto saved = save(*call.app, flags); !saved) return saved.error();
        return Json(nullptr);
    });
    table["restore_state"] = Command::sync([this](Invocation& call) -> Result<Json> {
        const auto label = call.args.value("label", Json());
        if (!label.is_string()) return invalid_args(call, "label must be a string");
        std::uint32_t flags = 0;
        try {
            flags = flags_arg(call);
        } catch (const std::exception& e) {
            return invalid_args(call, e.what());
        }
        if (auto restored = restore(*call.app, label.get<std::string>(), flags); !restored) return restored.error();
        return Json(nullptr);
    });
    return table;
}

// A label is tracked unless it appears exactly on the denylist.
bool WindowStatePlugin::tracked(std::string_view label) const {
    return std::find(settings_.denylist.begin(), settings_.denylist.end(), label) == settings_.denylist.end();
}

void WindowStatePlugin::take(AppHandle& app, const std::string& label, std::uint32_t flags) {
    if (!tracked(label)) return;
    const auto live = app.window_geometry(label);
    if (!live) return;
    const auto& g = *live;
    // fresh is true when the label had no record yet, which lets the first take seed prev_x and
    // prev_y.
    auto [it, fresh] = records_.try_emplace(label);
    auto& r = it->second;
    if (flags & kMaximized) r.maximized = g.maximized;
    if (flags & kFullscreen) r.fullscreen = g.fullscreen;
    if (flags & kDecorations) r.decorated = g.decorated;
    if (flags & kVisible) r.visible = g.visible;
    // A minimised window's geometry says nothing about where it will be
    // shown again, and a maximised one's size is the screen's.
    const bool normal = !g.maximized && !g.minimized && !g.fullscreen;
    if ((flags & kSize) && normal) {
        r.width = g.width;
        r.height = g.height;
    }
    // The position is kept even while maximised, but prev_x and prev_y follow only a normal
    // window, so they keep its place from before it was maximised.
    if ((flags & kPosition) && !g.minimized) {
        r.x = g.x;
        r.y = g.y;
        // A window first seen maximised or fullscreen has no earlier normal place, so its current
        // one stands in.
        if (normal || fresh) {
            r.prev_x = g.x;
            r.prev_y = g.y;
        }
    }
}

Result<void> WindowStatePlugin::save(AppHandle& app, std::uint32_t flags) {
    for (const auto& label : app.window_labels()) take(app, label, flags);
    // save can run before setup, so the same path is derived here.
    if (file_.empty()) file_ = app.paths().data_dir / settings_.filename;
    return write_private_file(file_, records_to_text(records_));
}

Result<void> WindowStatePlugin::restore(AppHandle& app, const std::string& label, std::uint32_t flags) {
    // A label with no window is an error, but an untracked or unrecorded label restores nothing
    // and succeeds.
    if (!app.has_window(label)) return Error("window not found: " + label);
    if (!tracked(label)) return {};
    const auto found = records_.find(label);
    if (found == records_.end()) return {};
    // A copy, so the values applied below are the saved ones even if a window event updates the
    // record meanwhile.
    const auto r = found->second;
    // Each step is best effort: a window the system will not move still
    // gets its size and its flags.
    if (flags & kDecorations) (void)app.set_window_decorated(label, r.decorated);
    if ((flags & kSize) && r.width > 0 && r.height > 0) (void)app.set_window_size(label, r.width, r.height);
    if (flags & kPosition) {
        // A maximised window comes back maximised over its normal place, so
        // that leaving the maximised state puts it where it was.
        const auto x = r.maximized ? r.prev_x : r.x;
        const auto y = r.maximized ? r.prev_y : r.y;
        const auto size = app.window_geometry(label);
        // With kSize and a saved width, the saved size is tested; otherwise the live size is used,
        // or 0 when there is none, which the monitor test counts as 1.
        const auto width = (flags & kSize) && r.width ? r.width : (size ? size->width : 0);
        const auto height = (flags & kSize) && r.height ? r.height : (size ? size->height : 0);
        // A place on a monitor that is gone would put the window out of sight.
        if (on_some_monitor(app.monitors(), x, y, width, height)) (void)app.set_window_position(label, x, y);
    }
    // Maximising and fullscreen come after the position, so the normal place is set first.
    if ((flags & kMaximized) && r.maximized) (void)app.set_window_maximized(label, true);
    if ((flags & kFullscreen) && r.fullscreen) (void)app.set_window_fullscreen(label, true);
    // A window saved as visible is shown and focused; one saved as hidden is left as it is.
    if ((flags & kVisible) && r.visible) {
        (void)app.show_window(label);
        (void)app.focus_window(label);
    }
    return {};
}

// Applies the configured flags to each new window; a failure is dropped.
void WindowStatePlugin::on_window_created(AppHandle& app, const WindowConfig& config) {
    (void)restore(app, config.label, settings_.state_flags);
}

// Only moves, resizes and close requests update the record, and nothing is written to the file
// until save.
void WindowStatePlugin::on_window_event(AppHandle& app, const WindowEvent& event) {
    switch (event.kind) {
        case WindowEventKind::Moved:
        case WindowEventKind::Resized:
        case WindowEventKind::CloseRequested:
            take(app, event.label, settings_.state_flags);
            break;
        default:
            break;
    }
}

void WindowStatePlugin::on_run_event(AppHandle& app, RunEvent& event) {
    if (event.kind != RunEventKind::Exit) return;
    if (auto saved = save(app, settings_.state_flags); !saved) {
        // A failed write at exit can only be reported on stderr.
        std::cerr << "window state not saved: " << saved.error().message << '\n';
    }
}

PluginPtr make_window_state_plugin(Settings settings) { return std::make_unique<WindowStatePlugin>(std::move(settings)); }

}  // namespace zelm::window_state
