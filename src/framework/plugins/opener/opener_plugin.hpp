#pragma once

#include <functional>
#include <string>

#include "framework/core/plugin.hpp"

namespace zelm::opener {

// Hands a URL or a directory to the desktop's default handler.
using Launcher = std::function<Result<void>(const std::string& target)>;

// Runs xdg-open with the target as its one argument, without a shell, and
// does not wait for it.
Result<void> xdg_open(const std::string& target);

// Opens URLs with the system, within the opener's scope (the global scope
// a call carries), and shows files in their folder. Its page script hands
// clicks on links meant for a new window (target "_blank", or Control/Shift
// held) to the system when they are http, https, mailto or tel links.
PluginPtr make_opener_plugin(Launcher launcher = xdg_open);

}  // namespace zelm::opener
