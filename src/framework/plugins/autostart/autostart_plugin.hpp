#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/plugin.hpp"

namespace zelm::autostart {

struct Settings {
    std::vector<std::string> args;  // passed to the program when it starts at login
    std::optional<std::string> app_name;  // unset: the product name
};

// Launch at login through an XDG autostart entry, "<name>.desktop" in
// $XDG_CONFIG_HOME/autostart, that starts this executable with the args.
PluginPtr make_autostart_plugin(Settings settings);

// The entry's text for an executable and its arguments.
std::string autostart_entry(const std::string& name, const std::filesystem::path& executable,
                            const std::vector<std::string>& args);

// One Exec argument, quoted and escaped so the desktop reads it back unchanged.
std::string exec_argument(const std::string& arg);

}  // namespace zelm::autostart
