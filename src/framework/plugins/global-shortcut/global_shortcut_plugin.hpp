#pragma once

#include <functional>
#include <string>

#include "framework/core/plugin.hpp"

namespace zelm::global_shortcut {

// Called on the main thread for each press and release of a registered shortcut.
using ShortcutHandler = std::function<void(AppHandle& app, const std::string& shortcut, bool pressed)>;

PluginPtr make_global_shortcut_plugin(ShortcutHandler handler);

}  // namespace zelm::global_shortcut
