#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/plugin.hpp"

namespace zelm::autostart {

struct Settings {
    std::vector<std::string> args;  // passed to the program when it starts at login
    std::optional<std::string> app_name;  // unset: the product name
};

PluginPtr make_autostart_plugin(Settings settings);

}  // namespace zelm::autostart
