/*
 * Builds a WindowConfig from one window entry of the configuration by copying each recognized key
 * onto its field. A key that is missing or explicitly null leaves its field at the default, and
 * any other key is ignored.
 */
#include "window.hpp"

namespace zelm {
namespace {

template <typename T>
void read(const Json& entry, const char* key, T& out) {
    // A JSON null counts as absent, so "title": null keeps the empty default and is never
    // converted.
    if (const auto it = entry.find(key); it != entry.end() && !it->is_null()) out = it->get<T>();
}

// This overload is chosen over the one above for optional fields; a present value engages the
// optional, so "minWidth": 400 gives min_width 400.0.
template <typename T>
void read(const Json& entry, const char* key, std::optional<T>& out) {
    if (const auto it = entry.find(key); it != entry.end() && !it->is_null()) out = it->get<T>();
}

}  // namespace

WindowConfig window_config_from_json(const Json& entry) {
    WindowConfig c;
    read(entry, "label", c.label);
    read(entry, "url", c.url);
    read(entry, "title", c.title);
    read(entry, "width", c.width);
    read(entry, "height", c.height);
    read(entry, "x", c.x);
    read(entry, "y", c.y);
    read(entry, "center", c.center);
    read(entry, "minWidth", c.min_width);
    read(entry, "minHeight", c.min_height);
    read(entry, "maxWidth", c.max_width);
    read(entry, "maxHeight", c.max_height);
    read(entry, "resizable", c.resizable);
    read(entry, "maximizable", c.maximizable);
    read(entry, "minimizable", c.minimizable);
    read(entry, "closable", c.closable);
    read(entry, "fullscreen", c.fullscreen);
    read(entry, "maximized", c.maximized);
    read(entry, "focus", c.focus);
    read(entry, "visible", c.visible);
    read(entry, "decorations", c.decorations);
    read(entry, "transparent", c.transparent);
    read(entry, "alwaysOnTop", c.always_on_top);
    read(entry, "skipTaskbar", c.skip_taskbar);
    read(entry, "zoomHotkeysEnabled", c.zoom_hotkeys_enabled);
    read(entry, "dragDropEnabled", c.drag_drop_enabled);
    read(entry, "incognito", c.incognito);
    read(entry, "create", c.create);
    return c;
}

}  // namespace zelm
